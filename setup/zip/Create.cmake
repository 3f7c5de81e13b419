# Archive creation: the creating slots of CZipArchive and the layers below them.
target_sources(setupcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZipArchiveCreate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipCreateName.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipCreateSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipCreateTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipCreator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipCrypt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipCryptKeys.c
  ${CMAKE_CURRENT_LIST_DIR}/ZipWriteFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipWriteItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipWriteMemory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZipWriteRecords.cpp
)
