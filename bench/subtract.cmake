# Tile stock subtraction benchmarks: whole moves across worker counts, and the board boolean.
tx_add_bench(bench_subtract
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/subtract_bench.cpp
  LINKS txsolid_obj)
