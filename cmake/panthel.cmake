# panthel_library(<name> <folder> [DEPS ...] [QT])
# A static library from every .cpp file of a folder. Headers are reached
# from the folder above src/ (e.g. "records/records.h") and, for the
# platform, as "dos/dos.h", "pm/pm.h" or the umbrella "os2.h".
function(panthel_library name folder)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform)
    # Dependencies are handed on to whoever links the library, but the
    # library itself is compiled without waiting for them.
    target_link_libraries(${name} PUBLIC Threads::Threads INTERFACE ${ARG_DEPS})
    if(ARG_QT)
      target_link_libraries(${name} PUBLIC Qt6::Gui)
    endif()
  else()
    # A folder that later work fills: an empty library keeps the links whole.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/platform)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# panthel_test(<name> SOURCES ... [LIBS ...])
# A GoogleTest program; every test in it is registered with CTest.
# Without LIBS it links the whole program.
function(panthel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  foreach(src ${ARG_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
      message(WARNING "${name}: ${src} does not exist; ${name} is not built")
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  # Programs link their libraries as one group already (see the top level).
  list(REMOVE_ITEM ARG_LIBS "-Wl,--start-group" "-Wl,--end-group")
  if(NOT ARG_LIBS)
    set(ARG_LIBS panthel_all)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} panthel_test_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The test main sets QT_QPA_PLATFORM, PANTHEL_BUILD_DIR and
  # PANTHEL_SOURCE_DIR itself (tests/support/test_main.cpp); the font
  # configuration comes with the environment (tests/CMakeLists.txt).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${PANTHEL_TEST_ENVIRONMENT}")
endfunction()
