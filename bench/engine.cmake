# Run driver throughput: blocks per second of contexec over a long program.
tx_add_bench(bench_engine_run_driver SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_run_driver_bench.cpp
             LINKS txengine_obj)
target_compile_definitions(bench_engine_run_driver PRIVATE TX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
