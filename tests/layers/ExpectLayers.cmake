# Runs the include-layer check on one of the small trees beside this file and checks what it
# comes to: EXPECT is pass or fail, and its output must match MESSAGE.
#   cmake -DCHECK=<CheckIncludeLayers.cmake> -DTREE=<folder> -DEXPECT=fail -DMESSAGE=<regex> -P ExpectLayers.cmake
# TREE may be relative: it is given to the check as it is, from WORKDIR (default: here).
cmake_minimum_required(VERSION 3.25)

if(NOT WORKDIR)
  set(WORKDIR ${CMAKE_CURRENT_LIST_DIR})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -P ${CHECK}
                WORKING_DIRECTORY ${WORKDIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
  message(FATAL_ERROR "the check failed on ${TREE}:\n${output}")
endif()
if(EXPECT STREQUAL "fail" AND result EQUAL 0)
  message(FATAL_ERROR "the check passed on ${TREE}:\n${output}")
endif()
string(REGEX REPLACE "\n *" " " flat "${output}")
if(NOT flat MATCHES "${MESSAGE}")
  message(FATAL_ERROR "the check on ${TREE} did not say '${MESSAGE}':\n${output}")
endif()
message(STATUS "${TREE}: ${EXPECT}, as expected")
