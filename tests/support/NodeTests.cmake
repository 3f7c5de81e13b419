# kit_node_tests(NAME): one ctest test NAME.<file> per *.test.js file of the calling folder, run
# by node's test runner on the build machine (not under Wine).
find_program(KIT_NODE NAMES node nodejs REQUIRED)

function(kit_node_tests name)
  file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.test.js)
  foreach(file ${files})
    get_filename_component(case ${file} NAME_WE)
    add_test(NAME ${name}.${case} COMMAND ${KIT_NODE} --test ${file})
  endforeach()
endfunction()
