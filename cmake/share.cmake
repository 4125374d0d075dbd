# The installation folder's layout, the same in the build tree and installed: the programs in
# bin/, everything they read at run time in share/cavorin/ (the lexicon and its dictionary, the
# samples, the help pages). The programs find share/cavorin/ from their own executable's folder,
# so a build runs from wherever it is and `cmake --install` works for any prefix.
set(CAVORIN_SHARE_DIR ${CMAKE_BINARY_DIR}/share/cavorin)
file(MAKE_DIRECTORY ${CAVORIN_SHARE_DIR})
add_custom_target(cav_share ALL)
install(DIRECTORY ${CAVORIN_SHARE_DIR}/ DESTINATION share/cavorin)

# cav_share_files(DESTINATION <folder below share/cavorin, or .> FILES <files>...): copies the
# files into the build's share/cavorin/ whenever they change; they are installed with it.
function(cav_share_files)
  cmake_parse_arguments(ARG "" "DESTINATION" "FILES" ${ARGN})
  if(NOT ARG_DESTINATION)
    set(ARG_DESTINATION .)
  endif()
  set(outputs "")
  foreach(file IN LISTS ARG_FILES)
    get_filename_component(file ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    set(out ${CAVORIN_SHARE_DIR}/${ARG_DESTINATION}/${name})
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${out}
                       DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  get_property(n GLOBAL PROPERTY CAV_SHARE_COUNT)
  math(EXPR n "${n}+1")
  set_property(GLOBAL PROPERTY CAV_SHARE_COUNT ${n})
  add_custom_target(cav_share_${n} DEPENDS ${outputs})
  add_dependencies(cav_share cav_share_${n})
endfunction()

# cav_program(<target>...): a shipped program, built into the build's bin/ and installed in bin/.
function(cav_program)
  set_target_properties(${ARGN} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  install(TARGETS ${ARGN} RUNTIME DESTINATION bin)
endfunction()
