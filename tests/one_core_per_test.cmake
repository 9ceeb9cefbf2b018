# Read by ctest after a folder's discovered GoogleTest cases: each takes one of the slots of the
# build's resource spec, so that no more tests run at a time than the machine has cores.
get_cmake_property(_drel_variables VARIABLES)
foreach(_drel_variable IN LISTS _drel_variables)
  if(_drel_variable MATCHES "_TESTS$" AND ${_drel_variable})
    set_tests_properties(${${_drel_variable}} PROPERTIES RESOURCE_GROUPS cores:1)
    # ctest keeps one scope for every folder's test files, and setting the property again
    # adds one more group: let go of the list once its cases have their slot.
    unset(${_drel_variable})
  endif()
endforeach()
