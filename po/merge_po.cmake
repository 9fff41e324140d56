# Merges each catalogue of PO_FILES (in DIR) with the template POT, in place.
foreach(po IN LISTS PO_FILES)
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none ${DIR}/${po} ${POT}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
