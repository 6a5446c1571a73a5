# Run by CPack on the staged tree before it is packed: strips every program as Debian's
# dh_strip does, which also drops the compiler's .comment and .note sections that a plain
# strip leaves. CPACK_TEMPORARY_INSTALL_DIRECTORY is the staged tree; CPACK_PELMO_STRIP the tool.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46") # ELF
    execute_process(COMMAND "${CPACK_PELMO_STRIP}" --remove-section=.comment --remove-section=.note
                            --strip-unneeded "${file}"
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "could not strip ${file}")
    endif()
  endif()
endforeach()
