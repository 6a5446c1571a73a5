# The hardening a Debian package is built with: fortified libc calls, the stack protector, and
# a read-only relocation table bound at start (relro, bindnow). The flags come from
# dpkg-buildflags, as a Debian package build would take them; the optimisation and debug
# flags among them are left out, since the build type decides those.
#
# The sanitizer and fuzz builds go without: _FORTIFY_SOURCE and ASan check the same calls, and
# the two disagree.
option(PELMO_HARDENING "Build with the hardening flags of a Debian package" ON)

if(PELMO_HARDENING AND NOT PELMO_SANITIZE AND NOT PELMO_BUILD_FUZZ)
  find_program(PELMO_DPKG_BUILDFLAGS dpkg-buildflags)
  if(PELMO_DPKG_BUILDFLAGS)
    set(pelmo_hardening_env ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${pelmo_hardening_env} ${PELMO_DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE pelmo_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                      RESULT_VARIABLE pelmo_result)
      if(NOT pelmo_result EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(pelmo_flags UNIX_COMMAND "${pelmo_flags}")
      list(FILTER pelmo_flags EXCLUDE REGEX "^-(g|O[0-9s]?|ffile-prefix-map=.*|fdebug-prefix-map=.*)$")
      set(pelmo_hardening_${kind} ${pelmo_flags})
    endforeach()
  else()
    # What dpkg-buildflags gives on Debian 12 for amd64, for builds without it.
    set(pelmo_hardening_CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(pelmo_hardening_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(pelmo_hardening_LDFLAGS -Wl,-z,relro -Wl,-z,now)
  endif()
  # Fortification needs the optimiser; without it glibc only warns.
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${pelmo_hardening_CPPFLAGS}>"
                      ${pelmo_hardening_CXXFLAGS})
  add_link_options(${pelmo_hardening_LDFLAGS})
  message(STATUS "Hardening: ${pelmo_hardening_CPPFLAGS} ${pelmo_hardening_CXXFLAGS} ${pelmo_hardening_LDFLAGS}")
endif()
