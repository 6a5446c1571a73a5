# How the optimised builds trade speed for size. The rules, the capture search and the engine
# are where the time goes: they keep the build type's full optimisation (-O3 in Release; at -O2
# the capture search and perft ran a third to half slower). The window's own code spends its
# time in Qt's calls, the saved-game code in the disk's and the game record's once a click, so
# pelmo_size_optimised() builds those for size, which takes a quarter off the program. Every
# function and object gets its own section, so that the linker drops what a program never
# calls: pelmo-engine links the saved-game library for its reader and leaves the writers, the
# record and the settings behind.
#
# The sanitizer and fuzz builds are left alone: they want their own flags, and size does not
# matter there.
if(NOT PELMO_SANITIZE AND NOT PELMO_BUILD_FUZZ)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()

# pelmo_size_optimised(<target>): the whole target for size.
# pelmo_size_optimised(SOURCES <file>...): those sources of the current folder's targets.
function(pelmo_size_optimised)
  if(PELMO_SANITIZE OR PELMO_BUILD_FUZZ)
    return()
  endif()
  set(for_size $<$<CONFIG:Release,MinSizeRel>:-Os>)
  if(ARGV0 STREQUAL "SOURCES")
    list(REMOVE_AT ARGV 0)
    set_property(SOURCE ${ARGV} APPEND PROPERTY COMPILE_OPTIONS ${for_size})
  else()
    target_compile_options(${ARGV0} PRIVATE ${for_size})
  endif()
endfunction()
