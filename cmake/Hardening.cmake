# The programs are built and linked as Debian builds its own: fortified C library calls, a stack
# protector, format strings checked, relocations read-only and every symbol bound at start (the flags
# of dpkg-buildflags with all hardening features on). A sanitizer or unoptimised build keeps its own
# flags: fortified calls need the optimiser.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get LDFLAGS
    OUTPUT_VARIABLE hardening_flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(hardening_flags UNIX_COMMAND "${hardening_flags}")
  add_link_options(${hardening_flags})
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_definitions(_FORTIFY_SOURCE=2)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  endif()
endif()
