# The B-rep boolean per milling move: a tool's swept volume subtracted from stocks of about
# 1e3, 1e4 and 1e5 facets.
tx_add_bench(bench_brep_boolean SOURCES ${CMAKE_CURRENT_LIST_DIR}/brep_boolean_bench.cpp LINKS txcut_obj txsolid_obj txplatform_obj)
