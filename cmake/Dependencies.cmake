# Third-party libraries, all from Debian packages (scripts/deps.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The C++ build of Lua: its errors and yields unwind as C++ exceptions, so destructors of
# objects on the stack run when a script fails or a bound method yields.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.3-c++)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(PNGLIB REQUIRED IMPORTED_TARGET libpng zlib)
pkg_check_modules(FREETYPE IMPORTED_TARGET freetype2)

add_library(Deps::SDL2 ALIAS PkgConfig::SDL2)
add_library(Deps::Lua ALIAS PkgConfig::LUA)
add_library(Deps::Vorbis ALIAS PkgConfig::VORBIS)
add_library(Deps::PNG ALIAS PkgConfig::PNGLIB)
if(FREETYPE_FOUND)
  add_library(Deps::Freetype ALIAS PkgConfig::FREETYPE)
endif()

# Header-only libraries.
find_path(MSGPACK_INCLUDE_DIR msgpack.hpp REQUIRED)
add_library(Deps::Msgpack INTERFACE IMPORTED)
target_include_directories(Deps::Msgpack INTERFACE ${MSGPACK_INCLUDE_DIR})
# msgpack-cxx would otherwise pull in Boost for its optional adaptors.
target_compile_definitions(Deps::Msgpack INTERFACE MSGPACK_NO_BOOST)

find_path(PICOJSON_INCLUDE_DIR picojson.h PATH_SUFFIXES picojson REQUIRED)
add_library(Deps::Picojson INTERFACE IMPORTED)
target_include_directories(Deps::Picojson INTERFACE ${PICOJSON_INCLUDE_DIR})

find_path(RAPIDXML_INCLUDE_DIR rapidxml.hpp PATH_SUFFIXES rapidxml REQUIRED)
add_library(Deps::RapidXml INTERFACE IMPORTED)
target_include_directories(Deps::RapidXml INTERFACE ${RAPIDXML_INCLUDE_DIR})

find_package(Boost REQUIRED)
add_library(Deps::Boost INTERFACE IMPORTED)
target_link_libraries(Deps::Boost INTERFACE Boost::boost)

if(GAME_TESTS)
  find_package(GTest REQUIRED)
endif()
if(GAME_BENCH)
  find_package(benchmark REQUIRED)
endif()
