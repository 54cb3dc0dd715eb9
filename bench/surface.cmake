# Tile stock surface benchmarks: the closed surface of a cut stock at the default fineness,
# and writing it as binary STL.
tx_add_bench(bench_surface
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/surface_bench.cpp
  LINKS txsolid_obj)
