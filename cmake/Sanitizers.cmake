# Instrumented builds, each in a folder of its own:
#   -DQEL_SANITIZE=ON  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer,
#                      asserts on; scripts/sanitize.sh builds and runs the tests this way.
#   -DQEL_FUZZ=ON      the same with libFuzzer coverage, for the targets in tests/fuzz
#                      (needs clang; scripts/fuzz.sh).
# Undefined behaviour stops the program, so a report can never pass unnoticed.
option(QEL_SANITIZE "Build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QEL_FUZZ "Build the libFuzzer targets in tests/fuzz (clang only)" OFF)

if(QEL_SANITIZE OR QEL_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
# The sanitizer build is a checked build too, optimised as the release build is but without
# NDEBUG: asserts run, and a GL error stops the program (platform/gpu/opengl/GLErrorCheck.h).
if(QEL_SANITIZE)
  foreach(language IN ITEMS C CXX)
    foreach(config IN ITEMS RELEASE RELWITHDEBINFO MINSIZEREL)
      string(REPLACE "-DNDEBUG" "" CMAKE_${language}_FLAGS_${config} "${CMAKE_${language}_FLAGS_${config}}")
    endforeach()
  endforeach()
endif()
if(QEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# What every test program runs with in the sanitizer build. Mesa's software driver is kept
# loaded for the whole run (after the sanitizer's run-time, which must come first): unloaded
# with the last GL context, the blocks its globals held would look leaked. Leaks that
# system libraries keep for the life of the process are suppressed in lsan.supp.
set(QEL_TEST_ENVIRONMENT "")
if(QEL_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE QEL_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  find_file(QEL_SOFTWARE_GL_DRIVER swrast_dri.so PATHS /usr/lib/x86_64-linux-gnu/dri /usr/lib/dri REQUIRED)
  set(QEL_TEST_ENVIRONMENT
    "LD_PRELOAD=${QEL_ASAN_RUNTIME}:${QEL_SOFTWARE_GL_DRIVER}"
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
