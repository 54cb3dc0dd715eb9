# The machine model: a collision check per motion step on the example mill, and loading a
# machine whose component is a large STL file.
tx_add_bench(bench_machine
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/machine_bench.cpp
  LINKS txmachine_obj)
target_compile_definitions(bench_machine PRIVATE TX_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
