# cmake -P cmake/CheckLayers.cmake: fails, naming each one, when an #include reaches a folder
# that the README's folder table does not let its layer include.
cmake_minimum_required(VERSION 3.25)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
qel_require_layer_order(${root})
list(LENGTH QEL_LAYERS count)
message(STATUS "Layer includes: ${count} layers, none includes a folder it may not")
