# Loading a key file through the window, pages included.
tireon_add_bench(bench_keyload gui ${CMAKE_CURRENT_LIST_DIR}/bench_keyload.cpp)
