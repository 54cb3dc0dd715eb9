# Motion executor: steps per second of linear and arc records with a no-op cut slot.
tx_add_bench(bench_motion SOURCES ${CMAKE_CURRENT_LIST_DIR}/motion_bench.cpp LINKS txengine_obj)
