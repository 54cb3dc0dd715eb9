# Software renderer: frames per second of MakeBuffer on a cut block in a 1000 x 800 view.
tx_add_bench(bench_render
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/render_bench.cpp
  LINKS txsolid_obj txplatform_obj)
