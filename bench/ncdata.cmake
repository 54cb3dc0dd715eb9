tx_add_bench(bench_ncdata SOURCES ${CMAKE_CURRENT_LIST_DIR}/ncdata_bench.cpp LINKS txengine_obj)
target_include_directories(bench_ncdata PRIVATE
  ${PROJECT_SOURCE_DIR}/engine/ncdata ${PROJECT_SOURCE_DIR}/engine/core ${PROJECT_SOURCE_DIR}/tests/engine/ncdata)
