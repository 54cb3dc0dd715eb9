# Macro statements per second (a counting loop reading a system variable) and backward
# GOTO jumps per second in a program of about 1 MB.
tx_add_bench(bench_macro SOURCES ${CMAKE_CURRENT_LIST_DIR}/macro_bench.cpp LINKS txengine_obj)
