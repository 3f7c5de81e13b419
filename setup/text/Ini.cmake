# The INI document: key lists, sections and the document that loads and saves them.
target_sources(setupcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IniDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniKeyList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniSection.cpp
)
