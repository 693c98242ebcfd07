# The one place that decides which JUCE tree the project builds against.
# By default it is Debian's patched source package, unpacked by
# scripts/fetch-juce.sh; point VANTORE_JUCE_DIR at any other JUCE 8 checkout
# to use that instead.
set(VANTORE_JUCE_DIR "${PROJECT_SOURCE_DIR}/third_party/juce" CACHE PATH "JUCE 8 source tree")

if(NOT EXISTS "${VANTORE_JUCE_DIR}/modules/juce_core/juce_core.h")
    message(FATAL_ERROR "No JUCE tree at ${VANTORE_JUCE_DIR}: run scripts/fetch-juce.sh or set VANTORE_JUCE_DIR")
endif()

add_subdirectory("${VANTORE_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)

# Debian's tree drops JUCE's bundled zlib, libpng and libjpeg in favour of the
# system libraries, so whatever links juce_core and juce_graphics links these.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VANTORE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET zlib libpng libjpeg)
