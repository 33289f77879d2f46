# The randomness criteria: on the texts the window judges, and streamed over
# whole files beside `ent -b` on the same file.
tireon_add_bench(bench_criteria core ${CMAKE_CURRENT_LIST_DIR}/bench_criteria.cpp)
