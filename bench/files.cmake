tireon_add_bench(bench_files core ${CMAKE_CURRENT_LIST_DIR}/bench_files.cpp)
target_link_libraries(bench_files PRIVATE ${NTL_LIBRARY} ${GMP_LIBRARY})
