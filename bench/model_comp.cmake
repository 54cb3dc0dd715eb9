# Model comparison of a tile stock with its design on the worker pool.
tx_add_bench(bench_model_comp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_comp_bench.cpp
  LINKS txsolid_obj)
