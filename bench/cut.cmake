# Swept volumes of linear moves for classic ball and flat tools.
tx_add_bench(bench_line_move_facets
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/line_move_facets_bench.cpp
  LINKS txcut_obj)

# The stock services' collision and touch tests per call.
tx_add_bench(bench_stock_services
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stock_services_bench.cpp
  LINKS txcut_obj)
