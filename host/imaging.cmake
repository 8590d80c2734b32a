# The imaging core: fixed point, geometry, video levels and anti-aliased drawing.
target_sources(tw_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FixedPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VideoLevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawAA.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CircleAA.cpp)
