# Checks that the folders of src/ include one another one way only. Over runtime and the three
# folders beside each other on it (machine, record, entry) stand two branches: the machine as
# played (slot <- player) and the machine as solved (analysis, which sees runtime, machine and
# record only); the advice stands on both, the hall on the advice, and the front ends sim and ui
# on all of them.
#   runtime <- machine, record, entry
#   machine, entry <- slot <- player (with record)
#   machine, record <- analysis
#   player, analysis <- advice <- hall
#   advice, hall <- sim, ui
# A file may include its own folder and the folders below it. Run as a script:
#   cmake -DSOURCE_DIR=<src> -P CheckIncludeLayers.cmake
# It lists every include that runs the wrong way (the file and its include line) and fails when there is
# one; a folder it does not know is an error too, so that a new one is given its place here.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(below_runtime "")
set(below_machine runtime)
set(below_record runtime)
set(below_entry runtime)
set(below_slot runtime machine entry)
set(below_player runtime machine record entry slot)
set(below_analysis runtime machine record)
set(below_advice ${below_player} player analysis)
set(below_hall ${below_advice} advice)
set(below_sim ${below_hall} hall)
set(below_ui ${below_hall} hall)
set(known runtime machine record entry slot player analysis advice hall sim ui)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT folder IN_LIST known)
    message(SEND_ERROR "${source}: folder '${folder}' has no place in the layers")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(NOT target STREQUAL folder AND NOT target IN_LIST below_${folder})
        message(SEND_ERROR "${source}: ${folder}/ includes ${target}/ (${line})")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) run against the layers")
endif()
list(LENGTH sources count)
message(STATUS "${count} files include one way")
