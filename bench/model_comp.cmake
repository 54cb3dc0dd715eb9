# Model comparison of a tile stock with its design on the worker pool, and the update of a
# revolved profile from a milled stock.
tx_add_bench(bench_model_comp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_comp_bench.cpp
  LINKS txsolid_obj)
