# The engine's 3D view on the example job: frames per second with read-back, and the run
# with a view redrawing at every step against none.
tx_add_bench(bench_view
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_view PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
