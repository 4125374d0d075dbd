# The layers of src/: every folder with its layer number. A source may include headers of its
# own folder and of folders in a lower layer, never of a folder in its own layer or above; a
# folder of src/ that is missing here stops the configure step. docs/architecture.md explains
# the layers.
set(CAVORIN_LAYERS
    platform=0    # our toolkit: windows, drawing, files, clock, byte order; only qt/ sees Qt
    util=1        # line store, tape, file stream, file names, application information
    values=2      # run-time values and the numeric library
    docmodel=2    # documents' attributes, tables, in-band codes, files and undo records: no window
    interp=3      # variables, compiled code, virtual machine, linker
    compiler=4    # scanner, parser, semantic layer, compiled-code holder
    extlib=4      # calls into shared objects and callbacks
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
)

# cav_check_layers(): the configure step stops on an include line of a source under src/ that
# names a header of a folder in the same or a higher layer than the source's own folder.
function(cav_check_layers)
  foreach(entry IN LISTS CAVORIN_LAYERS)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 layer)
    set(layer_${name} ${layer})
  endforeach()
  file(GLOB folders RELATIVE ${CMAKE_SOURCE_DIR}/src LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/src/*)
  foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder} AND NOT DEFINED layer_${folder})
      message(FATAL_ERROR "src/${folder} has no layer: add it to CAVORIN_LAYERS in cmake/layers.cmake")
    endif()
  endforeach()
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*.h
       ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.c ${CMAKE_SOURCE_DIR}/src/*.def
       ${CMAKE_SOURCE_DIR}/src/*.inc)
  set(offenders "")
  set(used "")
  foreach(source IN LISTS sources)
    string(REGEX MATCH "^[^/]+" own "${source}")
    if(NOT DEFINED layer_${own})
      continue()  # a file directly in src/
    endif()
    file(STRINGS ${CMAKE_SOURCE_DIR}/src/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" folder "${header}")
      if(folder STREQUAL own OR NOT DEFINED layer_${folder})
        continue()  # its own folder, or a header from outside src/
      endif()
      if(layer_${folder} LESS layer_${own})
        continue()
      endif()
      if("${source} -> ${header}" IN_LIST CAVORIN_LAYER_EXCEPTIONS)
        list(APPEND used "${source} -> ${header}")
        continue()
      endif()
      list(APPEND offenders
           "src/${source} includes ${header}: ${own} is layer ${layer_${own}}, ${folder} layer ${layer_${folder}}")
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
