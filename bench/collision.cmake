# Collision query benchmarks: mesh-against-mesh contact queries on large meshes.
tx_add_bench(bench_collision
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/collision_bench.cpp
  LINKS txsolid_obj)
