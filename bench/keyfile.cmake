tireon_add_bench(bench_keyfile core ${CMAKE_CURRENT_LIST_DIR}/bench_keyfile.cpp)
