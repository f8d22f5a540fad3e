# Writes the man page of aquarond-batch from its --help text (cmake -P, with PROGRAM, OUTPUT and
# VERSION). The usage line becomes the synopsis, the rest is kept as it is laid out.
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE help RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${result})")
endif()
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
# A line that starts with "." or "'" would be read as a request.
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TIMESTAMP year "%Y" UTC)
file(WRITE "${OUTPUT}"
     ".TH AQUAROND-BATCH 1 \"${year}\" \"Aquarond ${VERSION}\" \"User Commands\"\n"
     ".SH NAME\naquarond\\-batch \\- run Aquarond's calculations and file jobs without a window\n"
     ".SH DESCRIPTION\n.nf\n${help}.fi\n"
     ".SH SEE ALSO\n.BR aquarond (1)\n")
