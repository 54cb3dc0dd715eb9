# Tile stock benchmarks: rasterising meshes into bar ends, and worker pool latency.
tx_add_bench(bench_tilestock
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tilestock_bench.cpp
  LINKS txsolid_obj)
