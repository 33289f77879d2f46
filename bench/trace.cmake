# The trace of one block through a generated 21-round key, beside the plain encryption of that block.
tireon_add_bench(bench_trace core ${CMAKE_CURRENT_LIST_DIR}/bench_trace.cpp)
