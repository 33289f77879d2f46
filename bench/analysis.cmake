# The analysis area: a click on an input bit of the rounds view, traced again and painted, on a 21-round key.
tireon_add_bench(bench_analysis gui ${CMAKE_CURRENT_LIST_DIR}/bench_analysis.cpp)
set_target_properties(bench_analysis PROPERTIES AUTOUIC ON)
