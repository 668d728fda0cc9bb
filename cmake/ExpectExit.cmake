# Runs EXE with ARGS (a ;-list) and fails unless it exits with EXPECT, prints something matching
# EXPECT_TEXT (when given) and prints nothing matching REJECT_TEXT (when given).
execute_process(COMMAND ${EXE} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT)
  message(FATAL_ERROR "expected exit code ${EXPECT}, got ${code}\n${out}${err}")
endif()
if(DEFINED EXPECT_TEXT AND NOT "${out}${err}" MATCHES "${EXPECT_TEXT}")
  message(FATAL_ERROR "output lacks '${EXPECT_TEXT}':\n${out}${err}")
endif()
if(DEFINED REJECT_TEXT AND "${out}${err}" MATCHES "${REJECT_TEXT}")
  message(FATAL_ERROR "output has '${REJECT_TEXT}':\n${out}${err}")
endif()
message("${out}${err}")
