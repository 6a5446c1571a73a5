# Checks the #include lines of the layers that others build on, so that a dependency pointing
# the wrong way fails the tests instead of growing unnoticed:
#   core/         only core/ and the C++ standard library, and no file streams (no I/O)
#   engine/       only engine/, core/, the C++ standard library and xxHash (the endgame
#                 database's check sums)
#   persistence/  no Qt, and nothing of ui/, engine/, tools/ or tests/
#   ui/<room>/    only the rooms below it, bottom first: desktop, board, play, records,
#                 computer; teaching stands beside records and computer, on play; study above
#                 them all. The files at
#                 ui/ itself (the layout and main) may include every room.
#
#   cmake -DROOT=<source tree> -P CheckIncludes.cmake
#
# Lists every wrong include and fails with their count. A quoted include names a file beside
# the includer or, failing that, a path from the root of the tree.

cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckIncludes: pass -DROOT=<source tree>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
  chrono cinttypes climits clocale cmath compare complex concepts condition_variable coroutine
  csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
  deque exception execution filesystem format forward_list fstream functional future
  initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
  memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
  regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
  type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
  version)
set(file_io_headers filesystem fstream)

set(wrong 0)

# The folder of the tree a quoted include lands in ("core", "ui", ...), or "" outside it; for
# ui/, its room ("ui/board"), which the rules name either way ("ui" stands for every room).
function(quoted_target_folder includer path out)
  get_filename_component(dir "${includer}" DIRECTORY)
  if(EXISTS "${dir}/${path}")
    file(REAL_PATH "${dir}/${path}" target)
  else()
    set(target "${ROOT}/${path}")
  endif()
  file(RELATIVE_PATH relative "${ROOT}" "${target}")
  if(relative MATCHES "^\\.\\.")
    set(${out} "" PARENT_SCOPE)
  else()
    if(relative MATCHES "^ui/([^/]+)/")
      set(folder "ui/${CMAKE_MATCH_1}")
    else()
      string(REGEX REPLACE "/.*" "" folder "${relative}")
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

# check_folder(<folder> ALLOW <folders> [STANDARD_ONLY [ALSO <headers>]] [NO_FILE_IO]
#              [FORBID <folders>] [NO_QT] [SKIP <subfolder>])
function(check_folder folder)
  cmake_parse_arguments(rule "STANDARD_ONLY;NO_FILE_IO;NO_QT" "SKIP" "ALLOW;FORBID;ALSO" ${ARGN})
  file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  if(rule_SKIP)
    list(FILTER sources EXCLUDE REGEX "^${ROOT}/${folder}/${rule_SKIP}/")
  endif()
  list(SORT sources)
  set(count ${wrong})
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)")
        continue()
      endif()
      set(path "${CMAKE_MATCH_2}")
      set(bad FALSE)
      if(CMAKE_MATCH_1 STREQUAL "\"")
        quoted_target_folder("${source}" "${path}" target)
        string(REGEX REPLACE "/.*" "" top "${target}")
        if(rule_ALLOW AND NOT target IN_LIST rule_ALLOW AND NOT top IN_LIST rule_ALLOW)
          set(bad TRUE)
        endif()
        if(target IN_LIST rule_FORBID OR top IN_LIST rule_FORBID)
          set(bad TRUE)
        endif()
      else()
        if(rule_STANDARD_ONLY AND NOT path IN_LIST standard_headers AND NOT path IN_LIST rule_ALSO)
          set(bad TRUE)
        endif()
        if(rule_NO_FILE_IO AND path IN_LIST file_io_headers)
          set(bad TRUE)
        endif()
        if(rule_NO_QT AND path MATCHES "^Q")
          set(bad TRUE)
        endif()
      endif()
      if(bad)
        message("${shown}: ${line}")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
  set(wrong ${count} PARENT_SCOPE)
endfunction()

check_folder(core ALLOW core STANDARD_ONLY NO_FILE_IO)
# The library itself; its command-line program reads games with persistence's reader.
check_folder(engine ALLOW engine core STANDARD_ONLY ALSO xxhash.h SKIP cli)
check_folder(engine/cli ALLOW engine core persistence STANDARD_ONLY)
check_folder(persistence FORBID ui engine tools tests NO_QT)
# The window's rooms, each on the ones below it.
set(desktop_room core persistence ui/desktop)
set(board_room ${desktop_room} ui/board)
set(play_room ${board_room} ui/play)
check_folder(ui/desktop ALLOW ${desktop_room})
check_folder(ui/board ALLOW ${board_room})
check_folder(ui/play ALLOW ${play_room})
check_folder(ui/records ALLOW ${play_room} ui/records)
check_folder(ui/computer ALLOW ${play_room} engine ui/records ui/computer)
check_folder(ui/teaching ALLOW ${play_room} engine ui/teaching)
check_folder(ui/study ALLOW ${play_room} engine ui/records ui/computer ui/teaching ui/study)

if(wrong GREATER 0)
  message(FATAL_ERROR "${wrong} wrong includes")
endif()
message(STATUS "Every include of core/, engine/, persistence/ and the window's rooms points the right way")
