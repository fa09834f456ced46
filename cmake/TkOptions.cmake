# Flags of our own targets only: warnings as errors, and the sanitizer or
# fuzzer instrumentation of the sanitize and fuzz builds. Every target of
# ours links tk_flags; libraries from the system are left as they are.
add_library(tk_flags INTERFACE)
target_compile_options(tk_flags INTERFACE -Wall -Wextra -Werror)
# At -O3 GCC 12 reports false faults inside the standard library: overlapping
# copies in std::string's "literal" + string (its bug 105329), writes and
# offsets past vector inserts it cannot size, and uninitialised reads of
# values it loses track of across inlining. In Release they stay warnings;
# every other build keeps them errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tk_flags INTERFACE
    $<$<CONFIG:Release>:-Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=stringop-overflow -Wno-error=array-bounds>)
endif()

if(TK_SANITIZE)
  target_compile_options(tk_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tk_flags INTERFACE -fsanitize=address,undefined)
endif()

if(TK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TK_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  # Every sanitizer report stops the run, so that a fuzz run ends on the
  # first fault and keeps its input.
  target_compile_options(tk_flags INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(tk_flags INTERFACE -fsanitize=address,undefined)
endif()

# tk_add_test_folder(<name> LIBS <libs...> [ENV <variable=value...>])
# One test executable per folder of tests/, made of every *.cpp in it; ENV
# adds to the environment every test of the folder runs in.
function(tk_add_test_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target tests_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock tk_flags)
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
  file(MAKE_DIRECTORY "${home}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  # The environment of every test found. Passed through gtest_discover_tests'
  # PROPERTIES a list keeps only its first variable, so it is set by a script
  # that ctest runs after the discovered tests are defined.
  # Each test has a home of its own: tests that run at once never share the
  # files a program keeps in its user folders.
  set(environment "HOME=@home@;XDG_DATA_HOME=@home@/.local/share;XDG_CONFIG_HOME=@home@/.config;XDG_CACHE_HOME=@home@/.cache;XDG_RUNTIME_DIR=@home@/run;QT_QPA_PLATFORM=offscreen;ALSOFT_DRIVERS=null;TK_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
  foreach(variable ${ARG_ENV})
    string(APPEND environment ";${variable}")
  endforeach()
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
  file(WRITE "${script}"
    "set(tk_test_number 0)\n"
    "foreach(tk_test IN LISTS ${target}_TESTS)\n"
    "  math(EXPR tk_test_number \"\${tk_test_number} + 1\")\n"
    "  set(tk_home \"${home}/\${tk_test_number}\")\n"
    "  file(MAKE_DIRECTORY \"\${tk_home}/run\")\n"
    "  string(REPLACE @home@ \"\${tk_home}\" tk_environment [==[${environment}]==])\n"
    "  set_tests_properties(\"\${tk_test}\" PROPERTIES ENVIRONMENT \"\${tk_environment}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
