# One static library per source folder, one test executable per test folder,
# one benchmark executable per bench folder. Sources are found by glob so that
# a new file needs no edit here.

# cav_add_library(<folder> [DEPS <targets>...])  ->  target cav_<folder>
function(cav_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.c)
  if(sources)
    add_library(cav_${folder} STATIC ${sources})
    target_include_directories(cav_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  else()
    # A folder with headers only so far.
    add_library(cav_${folder} INTERFACE)
    target_include_directories(cav_${folder} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  endif()
  if(sources)
    target_link_libraries(cav_${folder} PUBLIC ${ARG_DEPS})
  else()
    target_link_libraries(cav_${folder} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Only the platform layer's qt/ folder and the desktop program's main may include Qt: the
# configure step stops on any other source that does.
function(cav_check_qt_includes)
  file(GLOB_RECURSE sources ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/src/*.c ${CMAKE_SOURCE_DIR}/src/*.def)
  set(offenders "")
  foreach(source IN LISTS sources)
    if(source MATCHES "/src/platform/qt/" OR source MATCHES "/src/app/")
      continue()
    endif()
    file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q[A-Za-z]")
    if(hits)
      list(APPEND offenders ${source})
    endif()
  endforeach()
  if(offenders)
    message(FATAL_ERROR "Qt is included outside src/platform/qt and src/app: ${offenders}")
  endif()
endfunction()

# cav_add_test(<folder> [QT] [LIBS <targets>...])  ->  executable test_<folder>
# QT: the suite runs windows offscreen; its main clears the variables that change Qt's scaling.
function(cav_add_test folder)
  cmake_parse_arguments(ARG "QT" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  # A demo/ folder holds test-only programs with their own main, built by the folder's CMake.
  list(FILTER sources EXCLUDE REGEX "/tests/${folder}/demo/")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${folder} ${sources})
  target_include_directories(test_${folder} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  if(ARG_QT)
    target_link_libraries(test_${folder} PRIVATE ${ARG_LIBS} cav_platform_testmain GTest::gtest GTest::gmock)
  else()
    target_link_libraries(test_${folder} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(test_${folder} PRIVATE
      CAVORIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/${folder}/data"
      CAVORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      CAVORIN_PICTURES_DIR="${CMAKE_SOURCE_DIR}/build/pictures")
  set(home ${CMAKE_BINARY_DIR}/testhome/${folder})
  file(MAKE_DIRECTORY ${home})
  set(env "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home};HOME=${home};CAVORIN_HOME=${CMAKE_SOURCE_DIR}")
  if(CAVORIN_TEST_PER_CASE)
    gtest_discover_tests(test_${folder} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${env}")
  else()
    # One process per suite: a sanitizer process start costs far more than most cases.
    add_test(NAME ${folder} COMMAND test_${folder} --gtest_brief=1)
    set_tests_properties(${folder} PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()

# cav_add_bench(<folder> [LIBS <targets>...])  ->  executable bench_<folder>
function(cav_add_bench folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(bench_${folder} ${sources})
  target_include_directories(bench_${folder} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(bench_${folder} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
