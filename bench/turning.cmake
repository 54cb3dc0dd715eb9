# Turning cuts: insert moves on revolved profiles of 1k and 10k elements, and the revolve
# of a move into a bar's tile stock at 36 and 180 divisions.
tx_add_bench(bench_turning
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/turning_bench.cpp
  LINKS txcut_obj)
