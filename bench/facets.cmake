# Reading STL files of realistic size, binary and text.
tx_add_bench(bench_stl_read
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/stl_read_bench.cpp
  LINKS txsolid_obj)

# Smoothing normals and writing binary STL, one million triangles each.
tx_add_bench(bench_mesh_services
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/mesh_services_bench.cpp
  LINKS txsolid_obj)
