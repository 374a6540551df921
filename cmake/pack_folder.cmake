# cmake -DFOLDER=<dir> -DARCHIVE=<file.zip> -P pack_folder.cmake
# Packs FOLDER as a zip archive whose top folder is FOLDER's name; an absent FOLDER gives an archive of
# one empty folder of that name. Written beside ARCHIVE first so a failed run leaves no half archive.
get_filename_component(name "${FOLDER}" NAME)
get_filename_component(parent "${FOLDER}" DIRECTORY)
if(NOT IS_DIRECTORY "${FOLDER}")
  set(parent "${ARCHIVE}.empty")
  file(REMOVE_RECURSE "${parent}")
  file(MAKE_DIRECTORY "${parent}/${name}")
endif()
get_filename_component(archive_folder "${ARCHIVE}" DIRECTORY)
file(MAKE_DIRECTORY "${archive_folder}")
file(REMOVE "${ARCHIVE}.tmp")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ARCHIVE}.tmp" --format=zip -- "${name}"
  WORKING_DIRECTORY "${parent}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Cannot pack ${FOLDER} into ${ARCHIVE}.")
endif()
file(RENAME "${ARCHIVE}.tmp" "${ARCHIVE}")
if(NOT IS_DIRECTORY "${FOLDER}")
  file(REMOVE_RECURSE "${parent}")
endif()
