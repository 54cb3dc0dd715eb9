# GL view benchmarks: compositing a full-HD tile-stock image into the frame with depth and
# stencil on the headless surface, and the display pass's set-up on the example job's cut
# stock (saved by txshell's batch run of the job first).
tx_add_bench(bench_glview
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/glview_bench.cpp
  LINKS txsolid_obj txplatform_obj)
add_dependencies(bench_glview txshell)
target_compile_definitions(bench_glview PRIVATE TXSHELL_PROGRAM="$<TARGET_FILE:txshell>"
                           TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
