# Helpers that turn a source folder into a library and a test folder into a CTest test binary.
# Files are globbed so that adding a source file needs no edit here.

# corvex_layer(<target> DIRS <dir>... [GLOBS <pattern>...] [EXCLUDE <regex>] [LIBS <lib>...] [FORBID <regex>])
# — a static library from the *.cpp of each folder and the files matching each pattern. A layer sees only
# the libraries it links, so a Qt-free layer cannot include Qt; FORBID also refuses, at every build, a
# quoted include whose path (relative to src/) matches the regex: the upper layers of the same source tree.
function(corvex_layer target)
  cmake_parse_arguments(ARG "" "EXCLUDE;FORBID" "DIRS;GLOBS;LIBS" ${ARGN})
  set(patterns ${ARG_GLOBS})
  foreach(dir IN LISTS ARG_DIRS)
    list(APPEND patterns ${dir}/*.cpp ${dir}/*.h)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  list(FILTER sources EXCLUDE REGEX "/src/main\\.cpp$")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty_layer.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  if(ARG_LIBS MATCHES "Qt6::")
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  if(ARG_FORBID)
    corvex_forbid_includes(${target} "${ARG_FORBID}" ${sources})
  endif()
endfunction()

# Fails the build of <target> while one of its sources includes a header matching <regex>.
function(corvex_forbid_includes target regex)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${ARGN}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${target} -DSOURCES=${list_file} -DFORBID=${regex} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${ARGN} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${stamp})
endfunction()

# corvex_test(<target> DIRS <dir>... LIBS <lib>... [GUI]) — one GoogleTest binary from the *_test.cpp
# of each folder; GUI binaries start a QApplication (offscreen) before the tests run.
function(corvex_test target)
  cmake_parse_arguments(ARG "GUI" "" "DIRS;LIBS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  if(NOT sources)
    return()
  endif()
  if(ARG_GUI)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/support/gui_test_main.cpp)
    set(main_lib Qt6::Widgets Qt6::Test)
  else()
    set(main_lib GTest::gtest_main)
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${main_lib})
  target_compile_definitions(${target} PRIVATE
    CORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVEX_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
