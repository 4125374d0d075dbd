# Runs the configure step's file-system check on ROOT: cmake -DROOT=<folder> -P checkFilesystem.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/cavorin.cmake)
cav_check_filesystem_calls(${ROOT})
