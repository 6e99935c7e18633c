# The browser build, configured by the web preset with emscripten's toolchain: the game as
# WebAssembly, its data packed beside it, and the page that hosts it (web/).

set(QEL_BUILD_TESTS OFF)
set(QEL_BUILD_BENCH OFF)
# The engine reports every fault as an exception; emscripten leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# SDL2 built for WebAssembly (scripts/web-sdl2.sh). The layers include its headers as
# <SDL2/SDL.h>, from the root of its include folder, as on the desktop.
find_package(SDL2 REQUIRED CONFIG)
get_filename_component(sdl_include_root ${SDL2_INCLUDE_DIR} DIRECTORY)
include_directories(SYSTEM ${sdl_include_root})

set(QEL_WEB_ASSETS ${PROJECT_SOURCE_DIR}/assets CACHE PATH
    "The assets a desktop build generated, packed into the page's data")
set(QEL_WEB_PROGRAMS "" CACHE FILEPATH
    "The prebuilt shader program table, packed as shaders/programs.table; empty packs none, and the game reports the missing table when it needs its first program")

# The data the page preloads into the game's file system, at the paths the game reads.
function(qel_web_data target)
  # SHELL: keeps each option with its file (CMake drops repeated options otherwise).
  set(packed "SHELL:--preload-file ${QEL_WEB_ASSETS}@/assets" "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/shaders@/shaders")
  if(QEL_WEB_PROGRAMS)
    list(APPEND packed "SHELL:--preload-file ${QEL_WEB_PROGRAMS}@/shaders/programs.table")
  endif()
  file(GLOB_RECURSE data CONFIGURE_DEPENDS ${QEL_WEB_ASSETS}/* ${PROJECT_SOURCE_DIR}/shaders/*)
  target_link_options(${target} PRIVATE ${packed})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data} ${QEL_WEB_PROGRAMS})
endfunction()

# qel_web_page(<target>): links the game to <target>.js and .wasm (emscripten's own page
# writer is left out: web/index.html is ours) and copies the page beside them.
function(qel_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  target_link_options(${target} PRIVATE
    # The game's loops block (start-up, title menu, levels, message waits); asyncify lets
    # them hand the browser its turn at every message pump and resume where they were.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=131072
    -sALLOW_MEMORY_GROWTH -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sENVIRONMENT=web -sEXIT_RUNTIME)
  qel_web_data(${target})
  foreach(file index.html page.css page.js)
    configure_file(${PROJECT_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/page/${file} COPYONLY)
  endforeach()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
endfunction()
