# Run with cmake -P: puts the sections marvessa-cli makes from its commands
# into the manual page, in place of the lines that name them
# ('.\" marvessa-cli --manual SECTION').
#   -DCLI=marvessa-cli -DTEMPLATE=in.1 -DOUTPUT=out.1
file(READ ${TEMPLATE} page)
foreach(section options examples)
    set(marker ".\\\" marvessa-cli --manual ${section}\n")
    string(FIND "${page}" "${marker}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${TEMPLATE} has no line '${marker}'")
    endif()
    execute_process(COMMAND ${CLI} --manual ${section} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CLI} --manual ${section} failed")
    endif()
    string(REPLACE "${marker}" "${text}" page "${page}")
endforeach()
file(WRITE ${OUTPUT} "${page}")
