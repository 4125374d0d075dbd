# cmake -DPROGRAM=<file> -P checkNoDisplayLibs.cmake: fails when the program loads, directly or
# through another shared library, a Qt library or a library of the X or font stack.
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${PROGRAM}
     RESOLVED_DEPENDENCIES_VAR resolved UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(found "")
foreach(lib IN LISTS resolved unresolved)
  get_filename_component(name ${lib} NAME)
  if(name MATCHES "^lib(Qt[0-9]|X11|xcb|fontconfig|freetype|GL|EGL|OpenGL)")
    list(APPEND found ${name})
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "${PROGRAM} loads display libraries: ${found}")
endif()
message(STATUS "${PROGRAM} loads no display library")
