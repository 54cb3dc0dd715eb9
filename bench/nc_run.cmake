# One NC program through the run driver with cutting off: load, preparation and run times,
# peak memory and a dump of the run for comparing builds (bench/vs_rs274.sh drives it); with
# "draw", the time a view takes to walk, draw and highlight the run's tool path.
add_executable(bench_nc_run ${CMAKE_CURRENT_LIST_DIR}/nc_run.cpp)
target_link_libraries(bench_nc_run PRIVATE txengine_obj)
tx_private_includes(bench_nc_run)
tx_program_shares_windows(bench_nc_run)
