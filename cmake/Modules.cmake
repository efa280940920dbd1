# game_optimise(TARGET): with GAME_OPTIMISE_CODE, the target's code is built at -O1 in a Debug
# build (later on the command line than the build type's flags, so it wins).
function(game_optimise target)
  if(GAME_OPTIMISE_CODE)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
  endif()
endfunction()

# game_module(NAME DIR [RECURSE] [DIRS more folders...] [DEPS ...] [EXCLUDE file ...])
# One static library per source folder (or per group of folders that form one layer). A
# module without sources yet becomes an interface library so that the targets above it
# still link.
function(game_module name dir)
  cmake_parse_arguments(M "RECURSE" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(sources "")
  foreach(d IN ITEMS ${dir} ${M_DIRS})
    if(M_RECURSE)
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  # EXCLUDE names files relative to the module's first folder, or from the source root.
  foreach(ex IN LISTS M_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${ex} ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
    game_optimise(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# game_tests(NAME DIR LIBS...): one GoogleTest binary per test folder (its subfolders included),
# registered with CTest.
function(game_tests name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${name} PRIVATE ${ARGN} testsupport GTest::gtest GTest::gtest_main)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
