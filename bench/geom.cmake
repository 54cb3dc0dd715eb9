# Inner loops of the geometry kernel: transforms, box tests, packed normals.
tx_add_bench(bench_geom SOURCES ${CMAKE_CURRENT_LIST_DIR}/geom_bench.cpp LINKS txsolid_obj txplatform_obj)
