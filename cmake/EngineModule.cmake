# One static library per engine folder: cindervale_<folder>.
#
# Every source includes engine headers as "<folder>/<file>.h". A library's include path is a
# directory that holds only its own folder (a link to it, made at configure time), and it links
# only the libraries listed as BELOW it. So a file can name the headers of its own folder and of
# the folders below it, and an include that climbs the stack does not build: the header is simply
# not on that file's include path.
#
#   cindervale_engine_module(<folder> SOURCES a.cpp ... [BELOW cindervale_x ...] [LIBRARIES ...])
set(CINDERVALE_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/engine-include")

function(cindervale_engine_module folder)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;BELOW;LIBRARIES")
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "cindervale_engine_module(${folder}): unknown ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(target cindervale_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  set(root "${CINDERVALE_INCLUDE_ROOTS}/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${ARG_BELOW} ${ARG_LIBRARIES})
endfunction()
