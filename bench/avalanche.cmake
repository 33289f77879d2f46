# The avalanche analysis of a generated 21-round key beside the plain per-block loop that computes the same
# figures one block at a time.
tireon_add_bench(bench_avalanche core ${CMAKE_CURRENT_LIST_DIR}/bench_avalanche.cpp)
