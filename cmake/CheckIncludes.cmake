# cmake -DLAYER=<name> -DSOURCES=<file listing the layer's sources> -DFORBID=<regex> [-DSTAMP=<file>]
#   -P CheckIncludes.cmake
# Fails when a listed source includes ("...") a header whose path matches FORBID; touches STAMP otherwise.
# Relative paths in the list are taken from the list's folder.
file(READ "${SOURCES}" files)
string(STRIP "${files}" files)
get_filename_component(base "${SOURCES}" DIRECTORY)
set(found "")
foreach(source IN LISTS files)
  get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${base}")
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(header MATCHES "${FORBID}")
      string(APPEND found "\n  ${source} includes \"${header}\"")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${LAYER} may not include headers of the layers above it:${found}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
