# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --build BUILD --target uninstall`: removes every file the last
# `cmake --install BUILD` installed, as its install_manifest.txt lists them,
# and then the folders of the game's own that are left empty. Files that are
# gone already are named and skipped.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "${MANIFEST} does not exist: nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders "")
foreach(f IN LISTS files)
  if(IS_SYMLINK "${f}" OR EXISTS "${f}")
    message(STATUS "Removing ${f}")
    file(REMOVE "${f}")
  else()
    message(STATUS "Already gone: ${f}")
  endif()
  # The folders of the game's own (named after it), from the deepest up.
  get_filename_component(dir "${f}" DIRECTORY)
  while(dir MATCHES "/orbitex(/|$)")
    list(APPEND folders "${dir}")
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)
# Longest first, so a folder's subfolders go before it.
list(SORT folders ORDER DESCENDING)
foreach(dir IN LISTS folders)
  file(GLOB left LIST_DIRECTORIES true "${dir}/*" "${dir}/.*")
  if(IS_DIRECTORY "${dir}" AND NOT left)
    message(STATUS "Removing the empty folder ${dir}")
    file(REMOVE_RECURSE "${dir}")
  endif()
endforeach()
