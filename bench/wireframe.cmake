# Wireframe offsets: the self-crossing search tests every pair of elements.
tx_add_bench(bench_wireframe SOURCES ${CMAKE_CURRENT_LIST_DIR}/wireframe_bench.cpp LINKS txsolid_obj txplatform_obj)
