# SPDX-License-Identifier: GPL-3.0-or-later
# Extracts the game's texts from every source file under src/ into POT; with
# MERGE, merges them into every po/*.po beside it.
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/src/*.cpp ${SOURCE}/src/*.h)
list(SORT sources)
execute_process(COMMAND ${XGETTEXT} ${ARGS} -o ${POT} ${sources}
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
if(MERGE)
  get_filename_component(folder ${POT} DIRECTORY)
  file(GLOB pos ${folder}/*.po)
  foreach(po IN LISTS pos)
    execute_process(COMMAND ${MSGMERGE} --quiet --no-wrap --backup=none --update ${po} ${POT} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "msgmerge ${po} failed")
    endif()
  endforeach()
endif()
