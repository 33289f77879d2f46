# The block transform of the compiled key beside a plain NTL version of the same transform
# (GF2X InvMod per segment on bool blocks), on pools of random blocks, plus the byte path of file jobs.
tireon_add_bench(bench_cipher core ${CMAKE_CURRENT_LIST_DIR}/bench_cipher.cpp)
target_link_libraries(bench_cipher PRIVATE ${NTL_LIBRARY} ${GMP_LIBRARY})
