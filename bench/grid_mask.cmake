# Stamps per second of the 3-axis grid's tool mask at mask radii of 20 and 50 cells.
tx_add_bench(bench_grid_mask SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid_mask_bench.cpp LINKS txengine_obj)
