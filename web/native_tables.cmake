# Included by the top list in a build with Emscripten's toolchain, before the layers: what the
# WebAssembly build takes from a native build of the same tree. The generators (the glyph image's,
# the CP932 table's, the Shift-JIS literal step) run on the build machine, so a native build makes
# them and their output (its target drel_web_tables), and the layers here compile that output.
if(NOT EXISTS ${DREL_NATIVE_BUILD_DIR}/CMakeCache.txt)
  message(STATUS "Configuring the native build in ${DREL_NATIVE_BUILD_DIR}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${DREL_NATIVE_BUILD_DIR}
            -G ${CMAKE_GENERATOR} -DCMAKE_BUILD_TYPE=RelWithDebInfo
    RESULT_VARIABLE _native_result)
  if(NOT _native_result EQUAL 0)
    message(FATAL_ERROR "The native build in ${DREL_NATIVE_BUILD_DIR} could not be configured")
  endif()
endif()

# The generated sources, in the native build's folder web_tables.
set(DREL_NATIVE_TABLES ${DREL_NATIVE_BUILD_DIR}/web_tables)
# drel-bank packages the page as a course (web/CMakeLists.txt).
set(_native_targets drel_web_tables drel-bank)
if(DREL_SHIFT_JIS_LITERALS STREQUAL
   "${DREL_NATIVE_BUILD_DIR}/tools/shift_jis_literals/shift_jis_literals")
  list(APPEND _native_targets shift_jis_literals)
endif()
if(DREL_TESTS)
  # The Node build's end-to-end tests run the native build's e2e_tests against its drel.
  list(APPEND _native_targets drel e2e_tests)
endif()
# Built every time (the native build decides what is out of date).
add_custom_target(drel_native_tables
  COMMAND ${CMAKE_COMMAND} -E env --unset=NODE_PATH --unset=MAKEFLAGS --unset=MFLAGS
          --unset=MAKELEVEL ${CMAKE_COMMAND} --build ${DREL_NATIVE_BUILD_DIR}
          --target ${_native_targets} --parallel ${DREL_JOBS}
  BYPRODUCTS ${DREL_NATIVE_TABLES}/cp932_pairs.cpp ${DREL_NATIVE_TABLES}/font_rom_data.cpp
             ${DREL_NATIVE_BUILD_DIR}/tools/drel_bank/drel-bank
  COMMENT "Building the tables in the native build"
  VERBATIM)
