# Loading a key file through the window, pages included, beside reading the same file on the core alone.
tireon_add_bench(bench_keyload gui ${CMAKE_CURRENT_LIST_DIR}/bench_keyload.cpp)
