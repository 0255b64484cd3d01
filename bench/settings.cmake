# LoadSettings plus SaveSettings on a large settings file.
add_executable(bench_settings ${CMAKE_CURRENT_LIST_DIR}/bench_settings.cpp)
target_link_libraries(bench_settings PRIVATE zormi_settings benchmark::benchmark)
