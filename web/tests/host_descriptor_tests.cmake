# Read by CTest after the discovered tests: these count the host's open file descriptors in
# /proc/self/fd, which a program under Node does not have as its own.
set_tests_properties(DosFiles.HandlesLeftOpenAreClosedAtTheEnd PROPERTIES DISABLED TRUE)
