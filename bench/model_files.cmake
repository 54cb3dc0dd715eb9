# Model files of the work: the IGES import into the 3-axis grid (one fine surface for the
# rasterising pass, a file of 500 surfaces for the whole import) and the STL view's reader.
tx_add_bench(bench_model_files
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_files_bench.cpp
  LINKS txengine_obj)
