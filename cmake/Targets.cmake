# Helpers shared by the folders' CMakeLists.

# tw_test(NAME SOURCES... LIBS...): a GoogleTest program of the portable core. Natively it runs
# under the sanitizers; in the cross build the same program runs under Wine, which checks that
# both builds compute the same results. Registered as one ctest test per program (Wine starts a
# process far more slowly than Linux does).
function(tw_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(TW_TOOLS_ONLY)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS "core" TIMEOUT 600)
endfunction()

# tw_bench(NAME SOURCES... LIBS...): a Google Benchmark program, native build only.
function(tw_bench name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  if(WIN32 OR TW_TOOLS_ONLY OR NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} benchmark::benchmark)
  # Benchmarks measure optimised code; their figures count from a build with TW_SANITIZE=OFF
  # (scripts/bench.sh). In the tests' build the libraries carry the sanitizers, so the program
  # still links their runtime.
  target_compile_options(${name} PRIVATE -O2 -fno-sanitize=all)
endfunction()

# tw_plugin(NAME Fl-TWx SOURCES... LIBS...): one .prm plug-in (cross build only). It exports xFilter
# alone, imports the host services from PREMINFO.DLL by ordinal, and carries the host resources
# (TYPE, TEXT, FLVS and the PiPL where the filter has one) made by the native twres tool from the
# filter's record table, plus its own resources/<folder>/plugin.rc. The resource compiler finds the
# generated files by name on the include path: the host resources in hostres/<file>, the pictures
# drawn by twart in art/ (the target tw_art).
function(tw_plugin target)
  cmake_parse_arguments(T "" "FILE;RESDIR" "SOURCES;LIBS" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  set(gen ${CMAKE_BINARY_DIR}/hostres/${T_FILE})
  file(MAKE_DIRECTORY ${gen})
  add_custom_command(
    OUTPUT ${gen}/host_resources.rc
    COMMAND ${TW_TWRES} ${T_FILE} ${gen}
    DEPENDS tw_native_tools ${TW_TWRES}
    COMMENT "Host resources of ${T_FILE}")
  add_library(${target} SHARED ${T_SOURCES}
    ${CMAKE_SOURCE_DIR}/host/win32/PluginMain.cpp
    ${CMAKE_SOURCE_DIR}/resources/${T_RESDIR}/plugin.rc
    ${CMAKE_SOURCE_DIR}/host/win32/xfilter.def)
  # windres reports no included files to the build, so the scripts plugin.rc includes are listed.
  file(GLOB rc_parts ${CMAKE_SOURCE_DIR}/resources/shared/* ${CMAKE_SOURCE_DIR}/resources/${T_RESDIR}/*)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/${T_RESDIR}/plugin.rc PROPERTIES
    OBJECT_DEPENDS "${gen}/host_resources.rc;${TW_ART_DIR}/art.stamp;${rc_parts}")
  target_include_directories(${target} PRIVATE ${gen} ${TW_ART_DIR})
  add_dependencies(${target} tw_art)
  target_link_libraries(${target} PRIVATE tw_plugin_entry tw_ui_win32 tw_engine_allocator_host ${T_LIBS} premimport)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${T_FILE} PREFIX "" SUFFIX ".prm"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  set_property(GLOBAL APPEND PROPERTY TW_PLUGINS ${target})
endfunction()

# tw_wine_window_test(NAME): a Wine test program that opens windows or dialogs, or reads and writes
# the preferences key. Such programs never run at the same time as one another: a window that
# takes the focus, or preferences written by one, would change what another sees.
function(tw_wine_window_test name)
  set_tests_properties(${name} PROPERTIES LABELS "wine" TIMEOUT 600
    RESOURCE_LOCK "window_focus;orvalin_preferences_key")
endfunction()
