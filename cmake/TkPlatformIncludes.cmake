# Every build checks that no file outside platform/ includes a header of the
# platform layers' libraries (check_platform_includes.cmake), again whenever
# a source changes.
set(tk_check_script "${CMAKE_CURRENT_LIST_DIR}/check_platform_includes.cmake")
set(tk_checked_sources "")
file(GLOB tk_top RELATIVE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/*")
foreach(folder IN LISTS tk_top)
  set(path "${PROJECT_SOURCE_DIR}/${folder}")
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}" AND NOT folder STREQUAL "platform"
     AND NOT folder MATCHES "^\\." AND NOT EXISTS "${path}/CMakeCache.txt")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${path}/*.h" "${path}/*.hpp" "${path}/*.c" "${path}/*.cc" "${path}/*.cpp")
    list(APPEND tk_checked_sources ${sources})
  endif()
endforeach()
set(tk_check_stamp "${CMAKE_BINARY_DIR}/platform-includes.checked")
add_custom_command(OUTPUT "${tk_check_stamp}"
  COMMAND "${CMAKE_COMMAND}" "-DTREE=${PROJECT_SOURCE_DIR}" "-DSTAMP=${tk_check_stamp}" -P "${tk_check_script}"
  DEPENDS "${tk_check_script}" ${tk_checked_sources}
  COMMENT "Checking that only platform/ includes the platform libraries' headers"
  VERBATIM)
add_custom_target(tk_platform_includes ALL DEPENDS "${tk_check_stamp}")

# The check's own test: in a small tree, it finds what a file outside
# platform/ includes, and leaves the platform layers and their tests alone.
set(tree "${CMAKE_BINARY_DIR}/platform-includes-test")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/engine/render/window.cpp" "#include \"platform/gfx/device.h\"\n#include <SDL.h>\n")
file(WRITE "${tree}/editor/view.h" "#pragma once\n  #  include <GL/gl.h>\n")
file(WRITE "${tree}/tools/play.cpp" "#include <AL/al.h>\n#include <libavcodec/avcodec.h>\n")
# The player may include SDL, nothing else of the platforms.
file(WRITE "${tree}/player/window.cpp" "#include <SDL.h>\n#include <epoxy/gl.h>\n")
file(WRITE "${tree}/platform/gfx/device.cpp" "#include <epoxy/gl.h>\n#include <SDL.h>\n")
file(WRITE "${tree}/tests/platform_audio/fixture.cpp" "#include <libavformat/avformat.h>\n")
file(WRITE "${tree}/build/CMakeCache.txt" "")
file(WRITE "${tree}/build/moc.cpp" "#include <SDL.h>\n")
add_test(NAME platform_includes_check
  COMMAND "${CMAKE_COMMAND}" "-DTREE=${tree}"
          "-DEXPECT=engine/render/window.cpp: #include <SDL.h>|editor/view.h: #  include <GL/gl.h>|tools/play.cpp: #include <AL/al.h>|tools/play.cpp: #include <libavcodec/avcodec.h>|player/window.cpp: #include <epoxy/gl.h>"
          -P "${tk_check_script}")
