# The clip's frame scrollbar and frame timing.
target_sources(tw_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ClipTiming.cpp)
if(WIN32 AND NOT TW_TOOLS_ONLY)
  target_sources(tw_plugin_entry PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win32/ClipScrollbar.cpp)
endif()
