# The 5-axis grid's cut of tilted tools, arc envelopes and interference checks on 1000 x 1000 cells.
tx_add_bench(bench_five_axis_grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/five_axis_grid_bench.cpp
             LINKS txengine_obj)
