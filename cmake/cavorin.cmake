# One static library per source folder, one test executable per test folder,
# one benchmark executable per bench folder. Sources are found by glob so that
# a new file needs no edit here.

# cav_add_library(<folder> [DEPS <targets>...])  ->  target cav_<folder>
function(cav_add_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.c)
  # A testing/ folder holds test doubles for the suites, a fuzz/ folder fuzzers' programs.
  list(FILTER sources EXCLUDE REGEX "/src/${folder}/(testing|fuzz)/")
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

# cav_refuse_includes(<skip> <include> <message>): the configure step stops on a source under src/
# whose path does not match the skip pattern and that has an include line matching the include
# pattern.
function(cav_refuse_includes skip include message)
  file(GLOB_RECURSE sources ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/src/*.cpp
       ${CMAKE_SOURCE_DIR}/src/*.c ${CMAKE_SOURCE_DIR}/src/*.def)
  set(offenders "")
  foreach(source IN LISTS sources)
    if(source MATCHES "${skip}")
      continue()
    endif()
    file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*${include}")
    if(hits)
      list(APPEND offenders ${source})
    endif()
  endforeach()
  if(offenders)
    message(FATAL_ERROR "${message}: ${offenders}")
  endif()
endfunction()

# Only the platform layer's qt/ folder and the desktop program's main may include Qt.
function(cav_check_qt_includes)
  cav_refuse_includes("/src/(platform/qt|app)/" "[<\"]Q[A-Za-z]" "Qt is included outside src/platform/qt and src/app")
endfunction()

# Test doubles live in testing/ folders (the platform's in test/ and qt/test/) and in test-only
# libraries; no product source includes one of their headers.
function(cav_check_test_includes)
  cav_refuse_includes("/(testing|test|fuzz)/" "\"[A-Za-z/]*/(testing|test)/" "Product sources include test doubles")
endfunction()

# No file-system query under src/ throws: a status that cannot be read (a link loop, a name too
# long, a folder that may not be searched) would end the program. Every call of a std::filesystem
# operation passes its error code, named ec, on the line of the call; a directory is walked with
# increment(ec), not a range-for; a directory entry is asked through the free functions.
# cav_check_filesystem_calls(<root>): checks <root>/src.
function(cav_check_filesystem_calls root)
  set(ops "absolute|canonical|weakly_canonical|copy|copy_file|copy_symlink|create_directories|create_directory|create_directory_symlink|create_hard_link|create_symlink|current_path|equivalent|exists|file_size|hard_link_count|is_block_file|is_character_file|is_directory|is_empty|is_fifo|is_other|is_regular_file|is_socket|is_symlink|last_write_time|permissions|proximate|read_symlink|relative|remove|remove_all|rename|resize_file|space|status|symlink_status|temp_directory_path|directory_iterator|recursive_directory_iterator")
  set(members "exists|file_size|hard_link_count|is_block_file|is_character_file|is_directory|is_fifo|is_other|is_regular_file|is_socket|is_symlink|last_write_time|symlink_status")
  file(GLOB_RECURSE sources ${root}/src/*.h ${root}/src/*.cpp ${root}/src/*.inc)
  set(offenders "")
  foreach(source IN LISTS sources)
    file(STRINGS ${source} uses REGEX "filesystem|fs::")
    if(NOT uses)
      continue()
    endif()
    file(RELATIVE_PATH shown ${root} ${source})
    foreach(line IN LISTS uses)
      set(bad "")
      if(line MATCHES "namespace[ \t]+[A-Za-z_]+[ \t]*=[ \t]*std::filesystem" AND NOT line MATCHES "namespace[ \t]+fs[ \t]*=")
        set(bad "an alias other than fs")
      elseif(line MATCHES ":[ \t]*(std::filesystem|fs)::(recursive_)?directory_iterator[ \t]*\\(")
        set(bad "a range-for over a directory")
      elseif(line MATCHES "(std::filesystem|[^A-Za-z_]fs)::(${ops})([ \t]+[A-Za-z_][A-Za-z0-9_]*)?[ \t]*\\(")
        # The call's argument list, from the name to the end of the line, names ec.
        string(REGEX REPLACE "^.*(std::filesystem|fs)::(${ops})([ \t]+[A-Za-z_][A-Za-z0-9_]*)?[ \t]*\\(" "" rest "${line}")
        if(NOT rest MATCHES "(^|[^A-Za-z0-9_])ec[ \t]*\\)")
          set(bad "a call without its error code ec")
        endif()
      endif()
      if(bad)
        string(STRIP "${line}" text)
        list(APPEND offenders "${shown}: ${bad}: ${text}")
      endif()
    endforeach()
    # Member queries of a directory entry throw too; they are looked for where <filesystem> is used.
    file(STRINGS ${source} included REGEX "#[ \t]*include[ \t]*<filesystem>")
    if(included)
      file(STRINGS ${source} memberCalls REGEX "[.>](${members})[ \t]*\\([ \t]*\\)")
      foreach(line IN LISTS memberCalls)
        string(STRIP "${line}" text)
        list(APPEND offenders "${shown}: a directory entry's throwing query: ${text}")
      endforeach()
    endif()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "File-system queries that throw (pass std::error_code ec):\n  ${text}")
  endif()
endfunction()

# A library that only tests and benchmarks may link.
function(cav_is_test_only lib result)
  if(lib MATCHES "^(cav_[a-z]+_testing|cav_testkit|cav_platform_testmain|cav_testmain|GTest::.*|benchmark::.*)$")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# cav_link_closure(<target> <result>): every library the target links, directly or through the
# libraries it links, each as "<library>@<the target that links it>".
function(cav_link_closure program result)
  set(pending ${program})
  set(seen "")
  set(found "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    set(links "")
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(more ${current} ${property})
      if(more)
        list(APPEND links ${more})
      endif()
    endforeach()
    foreach(lib IN LISTS links)
      # A static library's private links reach its users as $<LINK_ONLY:lib>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      list(APPEND found "${lib}@${current}")
      if(TARGET ${lib})
        get_target_property(aliased ${lib} ALIASED_TARGET)
        if(aliased)
          set(lib ${aliased})
        endif()
        get_target_property(type ${lib} TYPE)
        if(NOT type STREQUAL "UNKNOWN_LIBRARY" AND NOT type STREQUAL "SHARED_LIBRARY")
          list(APPEND pending ${lib})
        endif()
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# cav_check_product_link(<target>...): the configure step stops when a shipped program would
# link a test-only library, directly or through the libraries it links.
function(cav_check_product_link)
  foreach(program IN LISTS ARGN)
    cav_link_closure(${program} closure)
    foreach(entry IN LISTS closure)
      string(REGEX REPLACE "^(.*)@([^@]*)$" "\\1;\\2" entry "${entry}")
      list(GET entry 0 lib)
      list(GET entry 1 through)
      cav_is_test_only("${lib}" testOnly)
      if(testOnly)
        message(FATAL_ERROR "${program} links the test-only library ${lib} (through ${through})")
      endif()
    endforeach()
  endforeach()
endfunction()

# cav_check_headless_link(<target>...): the configure step stops when a program that must run
# without a display would link Qt or the platform's windowing half (which every library of the
# desktop stands on), directly or through the libraries it links.
function(cav_check_headless_link)
  foreach(program IN LISTS ARGN)
    cav_link_closure(${program} closure)
    foreach(entry IN LISTS closure)
      string(REGEX REPLACE "^(.*)@([^@]*)$" "\\1;\\2" entry "${entry}")
      list(GET entry 0 lib)
      list(GET entry 1 through)
      if(lib MATCHES "^(Qt[0-9]*::.*|cav_platform|PkgConfig::(FONTCONFIG|XCB))$")
        message(FATAL_ERROR "${program} must run without a display but links ${lib} (through ${through})")
      endif()
    endforeach()
  endforeach()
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
    target_link_libraries(test_${folder} PRIVATE ${ARG_LIBS} cav_testmain GTest::gtest GTest::gmock)
  endif()
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    # Test sources are most of the compile time and little of the run time: they compile
    # unoptimised, the product code they call keeps the build's level.
    target_compile_options(test_${folder} PRIVATE -O0)
  endif()
  # GoogleTest's headers and the common standard headers parse once per suite, not per source.
  target_precompile_headers(test_${folder} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm>
      <cstdint> <cstring> <functional> <map> <memory> <string> <vector>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without the timestamp the compiler cache can reuse a precompiled header.
    target_compile_options(test_${folder} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  target_compile_definitions(test_${folder} PRIVATE
      CAVORIN_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/${folder}/data"
      CAVORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      CAVORIN_PICTURES_DIR="${CMAKE_SOURCE_DIR}/build/pictures")
  set(home ${CMAKE_BINARY_DIR}/testhome/${folder})
  file(MAKE_DIRECTORY ${home})
  set(env "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${home};HOME=${home};CAVORIN_HOME=${CAVORIN_SHARE_DIR}")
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

# cav_add_fuzz(<target> <source> [COVER <libraries>...] LIBS <targets>...): a libFuzzer program
# (clang, with CAVORIN_FUZZ=ON); the libraries under COVER get the fuzzer's coverage, so that it
# sees which paths of the code under test an input takes.
function(cav_add_fuzz target source)
  cmake_parse_arguments(ARG "" "" "COVER;LIBS" ${ARGN})
  foreach(lib IN LISTS ARG_COVER)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
  add_executable(${target} ${source})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()
