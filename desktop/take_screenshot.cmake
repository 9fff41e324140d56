# Runs the replay tool on a key script and keeps its first shot as a PNG.
# cmake -DREPLAY=... -DSCRIPT=... -DWORK_DIR=... -DOUTPUT=... -P take_screenshot.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${REPLAY}" --png "${WORK_DIR}" "${SCRIPT}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK_DIR}/shot-1.png")
  message(FATAL_ERROR "the replay tool made no screenshot from ${SCRIPT} (status ${status})")
endif()
file(COPY_FILE "${WORK_DIR}/shot-1.png" "${OUTPUT}")
