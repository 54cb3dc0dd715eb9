# The grid stock's image in a 1,920 x 1,080 view: a whole render, a redraw after one cutting
# move and a redraw of the kept image.
tx_add_bench(bench_grid_image
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid_image_bench.cpp ${PROJECT_SOURCE_DIR}/tests/integration/job_session.cpp
  LINKS txengine_obj)
target_compile_definitions(bench_grid_image PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
