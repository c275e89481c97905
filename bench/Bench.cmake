# roduzuz-bench: the two search modes of the core timed on seeded runs
# (bench/run.sh builds and runs it).
add_executable(roduzuz-bench ${CMAKE_CURRENT_SOURCE_DIR}/bench/Bench.cpp)
target_link_libraries(roduzuz-bench PRIVATE roduzuz_core)
