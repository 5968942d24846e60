# One static library per source folder, with one-way dependencies that the link step enforces:
# a library links only the libraries it declares, and its check program links the whole library
# with those alone, so a call into a higher layer (or an undeclared third-party library) fails
# to link, whatever links the library later.

set(ALBUMIST_LAYER_CHECK_SOURCE ${CMAKE_CURRENT_LIST_DIR}/layercheck.cpp)

# albumist_add_layer(<stack> <folder> [INCLUDE <dir>] [PUBLIC <libs...>] [PRIVATE <libs...>])
# Makes <stack>_<folder> from the sources below <folder> of the calling directory (a folder
# without sources is skipped) and its check program <stack>_<folder>_check. Code includes from
# <dir>, the calling directory unless given.
function(albumist_add_layer stack folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "INCLUDE" "PUBLIC;PRIVATE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # The headers too: moc finds a class with signals but without a source file of its own only so.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT layer_INCLUDE)
    set(layer_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(target ${stack}_${folder})
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${layer_INCLUDE})
  target_link_libraries(${target} PUBLIC ${layer_PUBLIC} PRIVATE ${layer_PRIVATE})
  set_property(GLOBAL APPEND PROPERTY ${stack}_layers ${target})

  add_executable(${target}_check ${ALBUMIST_LAYER_CHECK_SOURCE})
  target_link_libraries(${target}_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  set_target_properties(${target}_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/layercheck)
endfunction()

# albumist_join_layers(<name> <stack>): the INTERFACE library <name> of every layer of the stack,
# the highest first, for the programs, tests and benchmarks.
function(albumist_join_layers name stack)
  get_property(layers GLOBAL PROPERTY ${stack}_layers)
  list(REVERSE layers)
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${layers})
endfunction()
