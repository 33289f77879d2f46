# The figures of the segment substitution of one length, measured exactly (the largest computed length).
tireon_add_bench(bench_sbox core ${CMAKE_CURRENT_LIST_DIR}/bench_sbox.cpp)
