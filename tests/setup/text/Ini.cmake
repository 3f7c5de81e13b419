# The INI document's tests. The holder program keeps a file open from another process.
add_executable(IniFileHolder IniFileHolder.cpp)
target_link_options(IniFileHolder PRIVATE -municode)

kit_gtest(ini_tests IniKeyListTest.cpp IniSectionTest.cpp IniDocumentTest.cpp IniDocumentFileTest.cpp
  LIBS setupcore)
add_dependencies(ini_tests IniFileHolder)

# Narrow files are read in the system's ANSI code page: this program runs with code page 936.
add_executable(ini_ansi_tests IniAnsiTest.cpp)
target_link_libraries(ini_ansi_tests PRIVATE gtest_main gmock setupcore)
target_include_directories(ini_ansi_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
gtest_discover_tests(ini_ansi_tests DISCOVERY_TIMEOUT 60
  PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT LC_ALL=zh_CN.UTF-8)
