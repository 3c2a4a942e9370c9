# SPDX-License-Identifier: GPL-3.0-or-later
# Extracts every translatable text into POT: the game's German texts from the
# sources under src/ (xgettext with ARGS), then the English of the desktop
# entry and of the AppStream metainfo. With MERGE, merges them into every
# po/*.po beside POT.
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/src/*.cpp ${SOURCE}/src/*.h)
list(SORT sources)
set(common --no-wrap --sort-by-file --package-name=orbitex --msgid-bugs-address=orbitex@orbitex.invalid)
foreach(step IN ITEMS code entry appstream)
  if(step STREQUAL "code")
    set(command ${XGETTEXT} ${ARGS} -o ${POT} ${sources})
  elseif(step STREQUAL "entry")
    set(command ${XGETTEXT} ${common} --from-code=UTF-8 --language=Desktop --join-existing -o ${POT}
                packaging/desktop-entry.in)
  else()
    set(command ${XGETTEXT} ${common} --join-existing -o ${POT} packaging/orbitex.metainfo.xml)
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "xgettext failed (${step})")
  endif()
endforeach()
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
