# Motion executor: steps per second of linear and arc records with a no-op cut slot.
tx_add_bench(bench_motion SOURCES ${CMAKE_CURRENT_LIST_DIR}/motion_bench.cpp LINKS txengine_obj)
target_include_directories(bench_motion PRIVATE ${PROJECT_SOURCE_DIR}/engine/core
  ${PROJECT_SOURCE_DIR}/engine/handlers ${PROJECT_SOURCE_DIR}/engine/motion ${PROJECT_SOURCE_DIR}/engine/kinematics
  ${PROJECT_SOURCE_DIR}/engine/work)
