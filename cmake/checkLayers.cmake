# The layer check on its own: cmake -DROOT=<tree holding src/> -P cmake/checkLayers.cmake
# (the tests plant violations in small trees and expect it to stop).
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
# The known exceptions name files of this source tree, not of a planted one.
set(CAVORIN_LAYER_EXCEPTIONS "")
cav_check_layers(${ROOT})
