# Work edit turns of a 2000 x 2000 grid (MB/s) and Z-height matching of 100,000 points.
tx_add_bench(bench_work_edit SOURCES ${CMAKE_CURRENT_LIST_DIR}/work_edit_bench.cpp
             LINKS txengine_obj)
