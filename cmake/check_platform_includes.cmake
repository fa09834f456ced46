# cmake -DTREE=<source tree> [-DSTAMP=<file>] [-DEXPECT=<list>] -P check_platform_includes.cmake
#
# Only the platform layers see the libraries they are built on: a file
# outside platform/ that includes an SDL, OpenGL (GL, EGL, epoxy), OpenAL,
# FFmpeg, libopenmpt, FluidSynth or espeak-ng header fails, named with the
# include. The tests of a platform layer (tests/platform_*/) drive its library
# themselves and may include it. The game window of the player and of the
# test-play engine is an SDL2 window: player/, testplay/, the demo's
# walk-through (examples/demo/) and their tests may include SDL's headers. Build trees (a folder holding a
# CMakeCache.txt) and hidden folders are not looked at.
#
# STAMP is touched when nothing is found. With EXPECT ("file: #include ..."
# entries joined by "|") the script checks that exactly those are found
# instead: the check's own test.

set(platform_header [[^[ 	]*#[ 	]*include[ 	]*[<"](SDL|GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/|AL/|libav[a-z]*/|libsw[a-z]*/|libopenmpt/|fluidsynth|espeak)]])

file(GLOB top RELATIVE "${TREE}" "${TREE}/*")
set(found "")
foreach(folder IN LISTS top)
  if(NOT IS_DIRECTORY "${TREE}/${folder}" OR IS_SYMLINK "${TREE}/${folder}" OR folder STREQUAL "platform"
     OR folder MATCHES "^\\." OR EXISTS "${TREE}/${folder}/CMakeCache.txt")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${TREE}" "${TREE}/${folder}/*.h" "${TREE}/${folder}/*.hpp"
       "${TREE}/${folder}/*.c" "${TREE}/${folder}/*.cc" "${TREE}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    if(file MATCHES "^tests/platform_[^/]*/")
      continue()
    endif()
    set(sdl_allowed FALSE)
    if(file MATCHES "^(player|testplay|examples/demo|tests/player|tests/testplay|tests/demo)/")
      set(sdl_allowed TRUE)
    endif()
    file(STRINGS "${TREE}/${file}" includes REGEX "${platform_header}")
    foreach(line IN LISTS includes)
      string(STRIP "${line}" line)
      if(sdl_allowed AND line MATCHES "[<\"]SDL")
        continue()
      endif()
      list(APPEND found "${file}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(DEFINED EXPECT)
  string(REPLACE "|" ";" EXPECT "${EXPECT}")
  list(SORT found)
  list(SORT EXPECT)
  if(NOT found STREQUAL EXPECT)
    message(FATAL_ERROR "Found \"${found}\", expected \"${EXPECT}\".")
  endif()
  return()
endif()

if(found)
  list(JOIN found "\n  " places)
  message(FATAL_ERROR "Only platform/ may include the headers of the platform libraries "
                      "(SDL, OpenGL, OpenAL, FFmpeg, ...); these files outside it do:\n  ${places}")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
