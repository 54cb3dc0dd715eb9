# Section-based tool solids: swept volumes of a face mill per second for each move case,
# and the run time of a 10,000-move face-milling program over the example box.
tx_add_bench(bench_section_volumes
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/section_volumes_bench.cpp
  LINKS txcut_obj)
tx_add_bench(bench_facemill_run
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/facemill_run_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_facemill_run PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
