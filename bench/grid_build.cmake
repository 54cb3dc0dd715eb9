# A million-triangle sphere into 1,500 x 1,500 cells of both grid stocks.
tx_add_bench(bench_grid_build SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid_build_bench.cpp LINKS txengine_obj)
