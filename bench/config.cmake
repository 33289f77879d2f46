# The configuration key through the window: whole-key generation, page builds,
# polynomial edits, the criteria display and the window's start.
tireon_add_bench(bench_config gui ${CMAKE_CURRENT_LIST_DIR}/bench_config.cpp)
if(TARGET tireon_resources)
  target_sources(bench_config PRIVATE $<TARGET_OBJECTS:tireon_resources>)
endif()
