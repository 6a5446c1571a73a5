# pelmo-fit from end to end on a few short games: play writes positions, fit reads them and
# writes a weights header; a damaged positions file is refused with a message.
# Run with -DFIT=<pelmo-fit> -DDIR=<a scratch folder>.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")

execute_process(COMMAND "${FIT}" play "${DIR}/games.txt" --games 6 --nodes 300
                RESULT_VARIABLE played OUTPUT_VARIABLE out)
if(NOT played EQUAL 0 OR NOT out MATCHES "6 games, [0-9]+ quiet positions")
  message(FATAL_ERROR "play failed (${played}): ${out}")
endif()

execute_process(COMMAND "${FIT}" fit "${DIR}/weights.h" "${DIR}/games.txt" --iterations 2
                RESULT_VARIABLE fitted OUTPUT_VARIABLE out)
file(READ "${DIR}/weights.h" header)
string(REGEX REPLACE "//[^\n]*" "" numbers "${header}")
string(REGEX MATCHALL "-?[0-9]+," weights "${numbers}")
list(LENGTH weights count)
if(NOT fitted EQUAL 0 OR NOT header MATCHES "inline constexpr EvalWeights kEvalWeights" OR
   NOT count EQUAL 137)
  message(FATAL_ERROR "fit failed (${fitted}, ${count} weights): ${out}")
endif()

file(WRITE "${DIR}/bad.txt" "0000000000000000 0000000000000001 0 0 2 7\n")
execute_process(COMMAND "${FIT}" fit "${DIR}/bad-weights.h" "${DIR}/bad.txt"
                RESULT_VARIABLE refused ERROR_VARIABLE err)
if(refused EQUAL 0 OR NOT err MATCHES "no position" OR EXISTS "${DIR}/bad-weights.h")
  message(FATAL_ERROR "a damaged file was not refused (${refused}): ${err}")
endif()
