# The safe monitor's checkpoint: time and bytes copied per block on a 1000 x 1000 grid.
tx_add_bench(bench_safemon_checkpoint SOURCES ${CMAKE_CURRENT_LIST_DIR}/safemon_bench.cpp
             LINKS txengine_obj)
