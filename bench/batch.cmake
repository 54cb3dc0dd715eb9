# The shell's overhead: the example job as a txshell batch (a new process) against the same
# job through the engine's API in the benchmark's process.
tx_add_bench(bench_batch
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/batch_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
add_dependencies(bench_batch txshell)
target_compile_definitions(bench_batch PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples"
                                               TXSHELL_PROGRAM="$<TARGET_FILE:txshell>")
