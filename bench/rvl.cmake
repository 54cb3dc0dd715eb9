# Revolved profiles: one turning subtraction per move on long stock profiles.
tx_add_bench(bench_rvl SOURCES ${CMAKE_CURRENT_LIST_DIR}/rvl_bench.cpp LINKS txsolid_obj txplatform_obj)
