# Multi-axis kinematics: angle calculator solves per second (plain and general) and
# five-axis steps per second on a two-axis table with a no-op cut slot.
tx_add_bench(bench_multiaxis SOURCES ${CMAKE_CURRENT_LIST_DIR}/multiaxis_bench.cpp LINKS txengine_obj)
