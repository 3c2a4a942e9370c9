# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles PO into MO with msgfmt's checks, and fails unless every message is
# translated: no fuzzy and no untranslated one.
get_filename_component(folder ${MO} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${MSGFMT} --check --statistics -o ${MO} ${PO}
                RESULT_VARIABLE status ERROR_VARIABLE report OUTPUT_VARIABLE out)
string(STRIP "${report}${out}" report)
message(STATUS "${PO}: ${report}")
if(NOT status EQUAL 0)
  file(REMOVE ${MO})
  message(FATAL_ERROR "${PO}: msgfmt --check failed")
endif()
if(report MATCHES "fuzzy|untranslated")
  file(REMOVE ${MO})
  message(FATAL_ERROR "${PO}: not complete: ${report}")
endif()
