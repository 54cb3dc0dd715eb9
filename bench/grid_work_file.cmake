# Grid work files: save and load of the 3-axis and 5-axis grids of 1000 x 1000 cells, MB/s.
tx_add_bench(bench_grid_work_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid_work_file_bench.cpp
             LINKS txengine_obj)
