# What the Windows build takes from the build machine instead of its package manager:
# - nlohmann/json: header-only, copied from Debian's nlohmann-json3-dev (never the rest of
#   /usr/include, which is for Linux);
# - Brotli: compiled here from its C sources (make windows unpacks them from the npm registry);
# - GoogleTest: compiled here from Debian's googletest sources;
# - zlib: Debian's libz-mingw-w64-dev, its static library (zobrix.exe stays one file).
set(ZOBRIX_SOURCES_BROTLI "" CACHE PATH "Brotli's c/ folder")
if(NOT EXISTS "${ZOBRIX_SOURCES_BROTLI}/dec/decode.c")
  message(FATAL_ERROR "ZOBRIX_SOURCES_BROTLI must name Brotli's c/ folder (make windows sets it)")
endif()

file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/dependances/include)
add_library(zobrix_json INTERFACE)
target_include_directories(zobrix_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/dependances/include)
add_library(nlohmann_json::nlohmann_json ALIAS zobrix_json)

file(GLOB ZOBRIX_FICHIERS_BROTLI ${ZOBRIX_SOURCES_BROTLI}/common/*.c
     ${ZOBRIX_SOURCES_BROTLI}/dec/*.c ${ZOBRIX_SOURCES_BROTLI}/enc/*.c)
add_library(zobrix_brotli STATIC ${ZOBRIX_FICHIERS_BROTLI})
target_include_directories(zobrix_brotli SYSTEM PUBLIC ${ZOBRIX_SOURCES_BROTLI}/include)
# Third-party code: its own warnings are not ours to fix.
target_compile_options(zobrix_brotli PRIVATE -w)
set(ZOBRIX_CIBLE_BROTLI zobrix_brotli)

set(ZLIB_USE_STATIC_LIBS ON)

set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)  # defines GTest::gtest_main
