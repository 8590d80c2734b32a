# Colour tables, 16-bit colours and mask buffers (the tables are generated: tools/gen).
target_sources(tw_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColorTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorTablesData.cpp)
if(WIN32 AND NOT TW_TOOLS_ONLY)
  # Mask buffers as GDI bitmaps.
  target_sources(tw_plugin_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win32/MaskBitmap.cpp)
endif()
if(WIN32 AND NOT TW_TOOLS_ONLY)
  # The colour dialog for a Color16.
  target_sources(tw_plugin_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win32/ColorChooser.cpp)
endif()
