# Compiles each SOURCES file twice to assembly: from the tree with GCC converting its literals
# (-fexec-charset=CP932) and from its rewritten copy in BINARY_DIR/shift_jis_literals, with the
# rewritten copies of its layer's headers (the matching entry of HEADER_ROOTS) first on the
# include path as the build has them, and fails unless the two are identical.
set(work ${BINARY_DIR}/shift_jis_literals_check)
file(MAKE_DIRECTORY ${work})
set(flags -std=c++20 -I${SOURCE_DIR} -O1 -g0 -S)
list(LENGTH SOURCES count)
list(LENGTH HEADER_ROOTS root_count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources to compare")
endif()
if(NOT count EQUAL root_count)
  message(FATAL_ERROR "${count} sources but ${root_count} header folders")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET SOURCES ${i} source)
  list(GET HEADER_ROOTS ${i} header_root)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${source})
  string(REPLACE "/" "_" name ${relative})
  execute_process(COMMAND ${COMPILER} ${flags} -fexec-charset=CP932 ${source} -o ${work}/${name}.gcc.s
                  RESULT_VARIABLE status_gcc)
  execute_process(COMMAND ${COMPILER} -I${header_root} ${flags}
                          ${BINARY_DIR}/shift_jis_literals/${relative} -o ${work}/${name}.copy.s
                  RESULT_VARIABLE status_copy)
  if(NOT status_gcc EQUAL 0 OR NOT status_copy EQUAL 0)
    message(FATAL_ERROR "${relative}: does not compile (${status_gcc}, ${status_copy})")
  endif()
  file(READ ${work}/${name}.gcc.s gcc_code)
  file(READ ${work}/${name}.copy.s copy_code)
  if(NOT gcc_code STREQUAL copy_code)
    message(FATAL_ERROR "${relative}: the rewritten copy compiles to other code; see ${work}")
  endif()
endforeach()
message(STATUS "${count} sources compile to the same code")
