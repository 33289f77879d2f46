# The text workbench through the window: the re-encryption after a keystroke.
tireon_add_bench(bench_workbench gui ${CMAKE_CURRENT_LIST_DIR}/bench_workbench.cpp)
