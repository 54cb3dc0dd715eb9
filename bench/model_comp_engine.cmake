# The engine's model comparison on the example job's cut stock, design read and compared,
# for 1 … N workers.
tx_add_bench(bench_model_comp_engine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_comp_engine_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_model_comp_engine PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
