tireon_add_bench(bench_poly core ${CMAKE_CURRENT_LIST_DIR}/bench_poly.cpp
                 ${PROJECT_SOURCE_DIR}/tests/poly/reference_poly.cpp)
target_link_libraries(bench_poly PRIVATE ${NTL_LIBRARY} ${GMP_LIBRARY})
