# Loading a large DXF drawing into the overlay.
tx_add_bench(bench_dxf
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dxf_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_dxf PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
