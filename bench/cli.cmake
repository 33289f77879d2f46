tireon_add_bench(bench_cli core ${CMAKE_CURRENT_LIST_DIR}/bench_cli.cpp)
add_dependencies(bench_cli tireon-cli)
target_compile_definitions(bench_cli PRIVATE TIREON_CLI_PATH="$<TARGET_FILE:tireon-cli>")
