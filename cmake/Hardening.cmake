# The programs are linked as Debian links its own: relocations read-only and every symbol bound at
# start (the LDFLAGS of dpkg-buildflags with all hardening features on).
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get LDFLAGS
    OUTPUT_VARIABLE hardening_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(hardening_flags UNIX_COMMAND "${hardening_flags}")
  add_link_options(${hardening_flags})
endif()
