# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLiteCpp REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)  # its CMake package needs the zip tools installed
pkg_check_modules(VIPS REQUIRED IMPORTED_TARGET vips-cpp)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SIMPLEINI REQUIRED IMPORTED_TARGET simpleini)

# Model classes register themselves by name from static initialisers; whole-archive linking keeps
# those objects in every executable even when nothing names them directly.
# Every target links the core this way (a mix of plain and whole-archive links is an error).
function(albumist_link_core target)
  set(visibility PRIVATE)
  if(ARGC GREATER 1)
    set(visibility ${ARGV1})
  endif()
  target_link_libraries(${target} ${visibility} "$<LINK_LIBRARY:WHOLE_ARCHIVE,albumist_core>")
endfunction()
