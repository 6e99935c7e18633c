# Helpers that give every subsystem library and test program the same settings.

# qel_library(<name> SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
# A static library whose include root is the repository root, so headers are
# included as "core/Vector3.h", "graphics/Pass.h" and so on.
function(qel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# qel_test(<name> LABEL <unit|gl|audio|game|ui> SOURCES ... DEPENDS ...)
# One GoogleTest program registered with ctest under its label. Tests run from the
# repository root so that relative asset and shader paths resolve as in the game.
function(qel_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPENDS" ${ARGN})
  qel_test_program(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
  qel_register_test(${name} ${ARG_LABEL} ${name})
endfunction()

# qel_desktop_test(<name> LABEL <label> SOURCES ... DEPENDS ...)
# A test program that judges windows by the X server's own view. It runs twice, each
# time on a display of its own (tests/platform/desktop/own-display.sh): once bare and
# once (<name>_wm) under a window manager.
function(qel_desktop_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPENDS" ${ARGN})
  if(NOT TARGET qel_desktop_test_support)
    find_package(X11 REQUIRED)
    add_library(qel_desktop_test_support STATIC ${PROJECT_SOURCE_DIR}/tests/platform/desktop/XServerView.cpp)
    target_include_directories(qel_desktop_test_support PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(qel_desktop_test_support PRIVATE -Wall -Wextra)
    target_link_libraries(qel_desktop_test_support PUBLIC X11::X11 X11::Xtst GTest::gtest)
  endif()
  qel_test_program(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS} qel_desktop_test_support)
  set(display ${PROJECT_SOURCE_DIR}/tests/platform/desktop/own-display.sh)
  qel_register_test(${name} ${ARG_LABEL} ${display} $<TARGET_FILE:${name}>)
  qel_register_test(${name}_wm ${ARG_LABEL} ${display} --window-manager $<TARGET_FILE:${name}>)
endfunction()

function(qel_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
endfunction()

function(qel_register_test name label)
  add_test(NAME ${name} COMMAND ${ARGN} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${label}" TIMEOUT 600)
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${QEL_TEST_ENVIRONMENT})
endfunction()

# qel_plain_gl_test(<name> <program> <gtest filter>)
# Runs the chosen tests of a GL test program again on a plain OpenGL 3.3 driver: Mesa is
# told to offer nothing newer, so nothing that later versions add can hide a fault.
function(qel_plain_gl_test name program filter)
  add_test(NAME ${name} COMMAND ${program} --gtest_filter=${filter} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS gl TIMEOUT 600
    ENVIRONMENT "MESA_GL_VERSION_OVERRIDE=3.3;MESA_EXTENSION_OVERRIDE=-GL_ARB_viewport_array")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${QEL_TEST_ENVIRONMENT})
endfunction()
