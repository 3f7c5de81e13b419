# Archive creation: record layout, result codes, reading back through the wrapper, and archives
# checked by peer tools.
kit_gtest(zip_create_tests
  ZipCreateErrorTest.cpp
  ZipCreateLayoutTest.cpp
  ZipCreateReadBackTest.cpp
  LIBS setupcore)

# The archives of ZipCreatePeerTest.cpp, read by unzip, 7z and Python's zipfile.
add_executable(zip_create_peer_maker ZipCreatePeerTest.cpp)
target_link_libraries(zip_create_peer_maker PRIVATE setupcore)
target_link_options(zip_create_peer_maker PRIVATE -municode)
add_test(NAME zip.create.peers
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ZipCreatePeerTest.sh
    $<TARGET_FILE:zip_create_peer_maker> ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(zip.create.peers PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600)
