# Machine-definition read time (the example job's definition, variable tables included).
tx_add_bench(bench_definition_read SOURCES ${CMAKE_CURRENT_LIST_DIR}/definition_read_bench.cpp
             LINKS txengine_obj)
target_compile_definitions(bench_definition_read PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
