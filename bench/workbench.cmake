# The text workbench through the window: the re-encryption after a keystroke, beside the same text job
# and criteria on the core alone.
tireon_add_bench(bench_workbench gui ${CMAKE_CURRENT_LIST_DIR}/bench_workbench.cpp)
