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

# cav_add_test(<folder> [LIBS <targets>...])  ->  executable test_<folder>
function(cav_add_test folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${folder} ${sources})
  target_include_directories(test_${folder} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_${folder} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(test_${folder} PRIVATE
      CAVORIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/${folder}/data"
      CAVORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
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
