tx_add_bench(bench_ncdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/ncdata_bench.cpp LINKS txengine_obj)
