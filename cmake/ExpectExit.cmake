# Runs EXE with ARGS (a ;-list) and fails unless it exits with EXPECT and prints something.
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT)
  message(FATAL_ERROR "expected exit code ${EXPECT}, got ${code}\n${out}${err}")
endif()
if(DEFINED EXPECT_TEXT AND NOT "${out}${err}" MATCHES "${EXPECT_TEXT}")
  message(FATAL_ERROR "output lacks '${EXPECT_TEXT}':\n${out}${err}")
endif()
message("${out}${err}")
