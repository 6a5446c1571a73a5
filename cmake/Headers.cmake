# pelmo_export_headers(<target> <folder>): users of <target> include its headers as
# "<folder>/name.h", and reach nothing else of the source tree through it. Exporting the root
# of the tree instead would let core/ include "ui/..." and compile; here the build tree holds
# a directory with one link, <folder> -> the source folder, and only that directory is
# exported. The library's own sources keep including their neighbours as "name.h".
function(pelmo_export_headers target folder)
  set(root "${PROJECT_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${root}>")
endfunction()
