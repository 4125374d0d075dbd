# The layers of src/: every folder with its layer number. A source may include headers of its
# own folder and of folders in a lower layer, never of a folder in its own layer or above; a
# folder of src/ that is missing here stops the configure step. docs/architecture.md explains
# the layers.
set(CAVORIN_LAYERS
    platform=0    # headless half: strings, heap, clock, files and paths, registry, bitmaps in memory
    util=1        # line store, tape, file stream, file names, application information
    values=2      # run-time values and the numeric library
    docmodel=2    # documents' attributes, tables, in-band codes, files and undo records: no window
    interp=3      # variables, compiled code, virtual machine, linker
    compiler=4    # scanner, parser, semantic layer, compiled-code holder
    extlib=4      # calls into shared objects and callbacks
    platform_windowing=4  # platform's windowing half: windows, dialogs, displays, fonts, printing; only qt/ sees Qt
    shell=5       # main frame's parts, bars, options, dialog base and controls, printing
    progfile=5    # program files: header, family, paths, backups, modules and module lists; no window
    pane=6        # the pane base under every editor pane, its scroller, the search dialogs
    editor=7      # the plain-text and program editors
    docdialogs=7  # the document format dialogs (Character, Paragraph, Style, Page, Date, Character Map)
    objects=7     # the embedded-object base, object list, draw record, factory, label renderer
    program=8     # the program window, message pane, module dialog and tabs
    doceditor=8   # the Report and Draft panes
    graph=9       # embedded objects: the graph viewer
    equation=9    # embedded objects: equations
    viewers=10    # embedded objects: image, table and number viewers, pictures (on the graph's records)
    player=11     # cavrun
    app=12        # the desktop program
)

# Upward includes known and still to be removed, each as "<source under src/> -> <header>".
# The check lets exactly these through, so that no new one comes in.
set(CAVORIN_LAYER_EXCEPTIONS
    # The document's information block still keeps its view's displays and the font server.
    "docmodel/cDocInfo.cpp -> platform/font/zFont.h"
    "docmodel/cDocInfo.cpp -> platform/gdi/zDisplay.h"
    "docmodel/cDocInfo.h -> platform/dlg/fontServer.h"
    "docmodel/cDocInfo.h -> platform/dlg/zListItems.h"
    "docmodel/catalogueFontFacts.cpp -> platform/dlg/fontServer.h"
)

# The windowing half of src/platform is every subfolder but the DIB reader and writer in gdi/: a
# row of its own, so that the headless folders below it (and the headless half itself) cannot
# reach a window, a display or a font through it.
function(cav_layer_room path result)
  string(REGEX MATCH "^[^/]+" room "${path}")
  if(room STREQUAL "platform" AND path MATCHES "^platform/[^/]+/" AND NOT path MATCHES "^platform/gdi/zDib\\.")
    set(room platform_windowing)
  endif()
  set(${result} ${room} PARENT_SCOPE)
endfunction()

# cav_check_layers([root]): the configure step stops on an include line of a source under
# <root>/src (the source tree by default) that resolves to a header of a room in the same or a
# higher layer than the source's own room. A quoted name is resolved as the compiler does: beside
# the including file first ("../doceditor/x.h" too), then from src/; a name in angle brackets from
# src/. The windowing half of the platform includes nothing outside the platform.
function(cav_check_layers)
  set(root ${CMAKE_SOURCE_DIR})
  if(ARGC GREATER 0)
    set(root ${ARGV0})
  endif()
  foreach(entry IN LISTS CAVORIN_LAYERS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 layer)
    set(layer_${name} ${layer})
  endforeach()
  file(GLOB folders RELATIVE ${root}/src LIST_DIRECTORIES true ${root}/src/*)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${root}/src/${folder} AND NOT DEFINED layer_${folder})
      message(FATAL_ERROR "src/${folder} has no layer: add it to CAVORIN_LAYERS in cmake/layers.cmake")
    endif()
  endforeach()
  file(GLOB_RECURSE sources RELATIVE ${root}/src ${root}/src/*.h ${root}/src/*.hpp
       ${root}/src/*.cpp ${root}/src/*.c ${root}/src/*.def ${root}/src/*.inc)
  set(offenders "")
  set(used "")
  foreach(source IN LISTS sources)
    cav_layer_room("${source}" own)
    if(NOT DEFINED layer_${own})
      continue()  # a file directly in src/
    endif()
    get_filename_component(dir "${source}" DIRECTORY)
    file(STRINGS ${root}/src/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">].*$" "\\1;\\2" parts "${line}")
      list(GET parts 0 form)
      list(GET parts 1 header)
      set(resolved "")
      if(form STREQUAL "\"" AND EXISTS "${root}/src/${dir}/${header}")
        cmake_path(SET resolved NORMALIZE "${dir}/${header}")
      elseif(EXISTS "${root}/src/${header}")
        cmake_path(SET resolved NORMALIZE "${header}")
      endif()
      if(resolved STREQUAL "" OR resolved MATCHES "^\\.\\./")
        continue()  # a header from outside src/
      endif()
      cav_layer_room("${resolved}" folder)
      if(folder STREQUAL own OR NOT DEFINED layer_${folder})
        continue()  # its own room, or a file directly in src/
      endif()
      if(own STREQUAL "platform_windowing" AND folder STREQUAL "platform")
        continue()
      endif()
      if(layer_${folder} LESS layer_${own} AND NOT own STREQUAL "platform_windowing")
        continue()
      endif()
      if("${source} -> ${resolved}" IN_LIST CAVORIN_LAYER_EXCEPTIONS)
        list(APPEND used "${source} -> ${resolved}")
        continue()
      endif()
      list(APPEND offenders
           "src/${source} includes ${resolved}: ${own} is layer ${layer_${own}}, ${folder} layer ${layer_${folder}}")
    endforeach()
  endforeach()
  foreach(exception IN LISTS CAVORIN_LAYER_EXCEPTIONS)
    if(NOT exception IN_LIST used)
      message(WARNING "cmake/layers.cmake lists an upward include that is gone, remove it: ${exception}")
    endif()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "Includes that go up a layer (see cmake/layers.cmake):\n  ${text}")
  endif()
endfunction()
