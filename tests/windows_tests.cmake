# The tests of the Windows build, run under wine through the build's
# CMAKE_CROSSCOMPILING_EMULATOR (tools/windows/wine-test.sh). They are the
# tests of the cores and windows that mean the same on Windows; the ones
# that need Linux itself (mounts, other users, fork, /proc, interposed
# calls, X11, Wayland) are not built here. GoogleTest's programs are listed
# when CTest starts (PRE_TEST), through the emulator, never at build time.
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(Qt6 REQUIRED COMPONENTS Test PrintSupport)

# Paths of the build computer reach the tests under wine as Z:/...: wine's
# drive Z: is the build computer's root.

# windows_gtest(<program> TIMEOUT <seconds> LABELS <labels>): one test a case.
function(windows_gtest program)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "LABELS")
    gtest_discover_tests(${program}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "${arg_LABELS}")
endfunction()

# windows_qtest(<program> TIMEOUT <seconds> LABELS <labels> [ARGS <arguments>]):
# one Qt Test program, offscreen, its report through a file.
function(windows_qtest program)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "LABELS;ARGS")
    set_target_properties(${program} PROPERTIES AUTOMOC ON)
    set(log ${CMAKE_CURRENT_BINARY_DIR}/${program}.log)
    add_test(NAME ${program}
        COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --log ${log} $<TARGET_FILE:${program}> ${arg_ARGS} -o Z:${log},txt)
    set_tests_properties(${program} PROPERTIES
        TIMEOUT ${arg_TIMEOUT}
        LABELS "${arg_LABELS}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The tests find Qt's libraries where they were built (wine-test.sh), its
# plugins beside them, and its Chinese texts where Debian keeps them.
file(WRITE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/qt.conf
    "[Paths]\nPrefix = Z:${QT6_INSTALL_PREFIX}\nTranslations = Z:/usr/share/qt6/translations\n")

add_library(test_support STATIC support.cpp support_windows.cpp)
target_include_directories(test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_support PUBLIC scores PRIVATE project_warnings)

add_executable(print_name_hash print_name_hash.cpp)
target_link_libraries(print_name_hash PRIVATE scores project_warnings)

add_executable(scores_tests
    lesson_save_test.cpp
    listing_test.cpp
    merge_test.cpp
    points_text_test.cpp
    roster_test.cpp
    score_file_test.cpp
    score_stream_test.cpp
    score_table_test.cpp)
target_link_libraries(scores_tests PRIVATE test_support GTest::gtest_main project_warnings)
target_compile_definitions(scores_tests PRIVATE PRINT_NAME_HASH_PROGRAM="Z:$<TARGET_FILE:print_name_hash>")
add_dependencies(scores_tests print_name_hash)
windows_gtest(scores_tests TIMEOUT 300 LABELS core)

# The Windows side of the file calls itself: sharing, locks, read-only
# files, Chinese paths and a second drive. A second process holds a file
# open as another program would.
enable_language(C)
add_executable(hold_open ${PROJECT_SOURCE_DIR}/tools/windows/fixtures/hold-open.c)
target_link_options(hold_open PRIVATE -municode)
add_executable(windows_files_tests windows_files_test.cpp)
target_link_libraries(windows_files_tests PRIVATE test_support classroom GTest::gtest_main project_warnings)
target_compile_definitions(windows_files_tests PRIVATE HOLD_OPEN_PROGRAM="Z:$<TARGET_FILE:hold_open>")
add_dependencies(windows_files_tests hold_open)
windows_gtest(windows_files_tests TIMEOUT 120 LABELS core)

add_executable(names_text_tests names_text_test.cpp)
target_link_libraries(names_text_tests PRIVATE names_text test_support GTest::gtest_main project_warnings)
windows_gtest(names_text_tests TIMEOUT 120 LABELS names)

add_executable(names_encoding_tests names_encoding_test.cpp)
target_link_libraries(names_encoding_tests PRIVATE names_text GTest::gtest_main project_warnings)
windows_gtest(names_encoding_tests TIMEOUT 240 LABELS names)

add_executable(names_columns_tests names_columns_test.cpp)
target_link_libraries(names_columns_tests PRIVATE names test_support GTest::gtest_main project_warnings)
windows_gtest(names_columns_tests TIMEOUT 240 LABELS names)

# The names reader on spreadsheets (.xlsx through libzip, .xls through its
# helper program): workbooks built with libzip.
add_library(names_test_support STATIC qstring_print.cpp xlsx_parts.cpp)
target_include_directories(names_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(names_test_support PUBLIC names test_support PkgConfig::LIBZIP GTest::gtest PRIVATE project_warnings)
target_compile_definitions(names_test_support PUBLIC NAMES_FIXTURES="Z:${CMAKE_CURRENT_SOURCE_DIR}/names")
add_executable(names_reader_tests names_reader_test.cpp names_xls_test.cpp names_xlsx_test.cpp)
target_link_libraries(names_reader_tests PRIVATE names_test_support GTest::gtest_main project_warnings)
add_dependencies(names_reader_tests xls_reader_helper)
windows_gtest(names_reader_tests TIMEOUT 240 LABELS names)

add_executable(roster_generator_tests roster_generator_test.cpp)
target_link_libraries(roster_generator_tests PRIVATE roster_generation test_support GTest::gtest_main project_warnings)
target_compile_definitions(roster_generator_tests PRIVATE ROSTER_GENERATOR="Z:$<TARGET_FILE:roster_generator>")
add_dependencies(roster_generator_tests roster_generator)
windows_gtest(roster_generator_tests TIMEOUT 120 LABELS generator)

# The lessons' history: its line form.
find_package(ZLIB REQUIRED)
add_executable(history_tests qstring_print.cpp record_line_test.cpp record_samples.cpp)
target_link_libraries(history_tests PRIVATE history test_support GTest::gtest_main ZLIB::ZLIB project_warnings)
windows_gtest(history_tests TIMEOUT 120 LABELS core)

add_executable(history_view_tests history_reader_test.cpp history_view_test.cpp qstring_print.cpp)
target_link_libraries(history_view_tests PRIVATE history_view test_support GTest::gtest_main project_warnings)
windows_gtest(history_view_tests TIMEOUT 120 LABELS history)

add_executable(export_words_tests export_words_test.cpp)
target_link_libraries(export_words_tests PRIVATE sheets GTest::gtest_main project_warnings)
windows_gtest(export_words_tests TIMEOUT 120 LABELS export)

add_executable(failure_words_tests failure_words_test.cpp system_words_test.cpp)
target_link_libraries(failure_words_tests PRIVATE classroom class_core sheets test_support GTest::gtest_main project_warnings)
windows_gtest(failure_words_tests TIMEOUT 120 LABELS window)

add_executable(plot_tests plot_test.cpp)
target_link_libraries(plot_tests PRIVATE chart_plot Qt6::Test project_warnings)
windows_qtest(plot_tests TIMEOUT 240 LABELS chart)

add_executable(chinese_texts_tests chinese_texts_test.cpp)
target_link_libraries(chinese_texts_tests PRIVATE chinese_texts Qt6::Widgets Qt6::Test project_warnings)
windows_qtest(chinese_texts_tests TIMEOUT 120 LABELS window)

add_executable(notice_tests notice_test.cpp)
target_link_libraries(notice_tests PRIVATE classroom Qt6::Test project_warnings)
windows_qtest(notice_tests TIMEOUT 240 LABELS window)

add_executable(banner_frame_tests banner_frame_test.cpp)
target_link_libraries(banner_frame_tests PRIVATE classroom Qt6::Test project_warnings)
# In the windows style, as on Linux: Windows' own (windowsvista) draws
# frames of its own.
windows_qtest(banner_frame_tests TIMEOUT 240 LABELS window ARGS -style windows)

add_executable(first_paint_tests first_paint_test.cpp)
target_link_libraries(first_paint_tests PRIVATE classroom Qt6::Test project_warnings)
windows_qtest(first_paint_tests TIMEOUT 240 LABELS window)

add_executable(chart_keys_tests chart_keys_test.cpp)
target_link_libraries(chart_keys_tests PRIVATE classroom Qt6::Test project_warnings)
add_dependencies(chart_keys_tests chart_plugin)
windows_qtest(chart_keys_tests TIMEOUT 240 LABELS chart)

add_executable(chart_views_tests chart_views_test.cpp)
target_link_libraries(chart_views_tests PRIVATE classroom Qt6::Test Qt6::PrintSupport project_warnings)
add_dependencies(chart_views_tests chart_plugin)
windows_qtest(chart_views_tests TIMEOUT 600 LABELS chart)

add_executable(export_window_tests export_window_test.cpp)
target_link_libraries(export_window_tests PRIVATE classroom Qt6::Test project_warnings)
add_dependencies(export_window_tests chart_plugin)
windows_qtest(export_window_tests TIMEOUT 240 LABELS export)
