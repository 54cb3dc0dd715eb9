# GL view benchmarks: compositing a full-HD tile-stock image into the frame with depth and
# stencil on the headless surface, and the display pass's set-up on a cut stock.
tx_add_bench(bench_glview
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/glview_bench.cpp
  LINKS txsolid_obj txplatform_obj)
