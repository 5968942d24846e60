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
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)  # text pictures for the designer
# Faces in photos. Debian's -dev packages of single OpenCV modules ship neither a CMake package
# nor a pkg-config file (those come with the whole libopencv-dev), so the three modules by hand.
find_path(OPENCV_INCLUDE_DIR opencv2/objdetect.hpp PATH_SUFFIXES opencv4 REQUIRED)
foreach(module core imgproc objdetect)
  find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
  list(APPEND OPENCV_FACE_LIBRARIES ${OPENCV_${module}_LIBRARY})
endforeach()
add_library(albumist_opencv INTERFACE IMPORTED)
target_include_directories(albumist_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
target_link_libraries(albumist_opencv INTERFACE ${OPENCV_FACE_LIBRARIES})
pkg_check_modules(LUNARDATE REQUIRED IMPORTED_TARGET lunar-date-3.0 gobject-2.0 glib-2.0)  # lunar dates and solar terms of calendars
