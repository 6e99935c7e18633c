# Instrumented builds, each in a folder of its own:
#   -DQEL_SANITIZE=ON  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer;
#                      scripts/sanitize.sh builds and runs the tests this way.
#   -DQEL_FUZZ=ON      the same with libFuzzer coverage, for the targets in tests/fuzz
#                      (needs clang; scripts/fuzz.sh).
# Undefined behaviour stops the program, so a report can never pass unnoticed.
option(QEL_SANITIZE "Build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QEL_FUZZ "Build the libFuzzer targets in tests/fuzz (clang only)" OFF)

if(QEL_SANITIZE OR QEL_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QEL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QEL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
