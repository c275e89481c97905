# roduzuz-bench: the two search modes of the core timed on seeded runs
# (bench/run.sh builds and runs it).
add_executable(roduzuz-bench ${CMAKE_CURRENT_SOURCE_DIR}/bench/Bench.cpp)
target_link_libraries(roduzuz-bench PRIVATE roduzuz_core)

# roduzuz-view-bench: the view's fast-forward against the batch schedule
# (bench/view.sh runs it under Xvfb).
add_executable(roduzuz-view-bench ${CMAKE_CURRENT_SOURCE_DIR}/bench/ViewBench.cpp)
target_link_libraries(roduzuz-view-bench PRIVATE roduzuz_gui)
