# The layers: one static library per folder, each built on the layers below
# it and on nothing above or beside.
#
#   dromlet_layer(<target> FOLDER <folder> [ON <layers below>...])
#
# makes the library of the folder's sources, linked on the layers it is ON,
# and holds it to them in every build:
# - its include path holds its own folder and those of the layers below it
#   only: a header of a layer above or beside is not found by its name;
# - cmake/LayerIncludes.cmake refuses, before the layer compiles, an include
#   line that names a header by a path climbing out of the layer or by an
#   absolute path;
# - every object is compiled through cmake/LayerCheck.sh, which reads the
#   compiler's own list of the files it read (its dependency file): a file
#   of a folder the layer does not build on, however it was reached (a
#   macro, a continued line, a climbing path in angle brackets, a link),
#   fails the object, naming the line that included it;
# - <target>_alone links the whole layer with the layers below it and
#   nothing else: a symbol of a higher layer that the layer declares itself
#   and uses stays undefined there, and the link fails naming it;
# - a layer that links a layer it is not ON stops the configuration.
#
# DROMLET_LAYERS_PROGRAM_LIBRARIES: libraries that the programs bring and
# the layers call without linking them (OpenGL, which is the driver's in the
# application and Mesa's offscreen in the tests); the layers' links alone
# get them as well.
include_guard(GLOBAL)

set(DROMLET_LAYER_CHECK ${CMAKE_CURRENT_LIST_DIR}/LayerCheck.sh)
set(DROMLET_LAYER_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/LayerIncludes.cmake)

function(dromlet_layer name)
  cmake_parse_arguments(LAYER "" "FOLDER" "ON" ${ARGN})
  set(folder ${CMAKE_SOURCE_DIR}/${LAYER_FOLDER})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${folder})
  target_compile_options(${name} PRIVATE ${DROMLET_WARNINGS})
  target_link_libraries(${name} PUBLIC ${LAYER_ON})

  # The folders it may read: its own and those of every layer below.
  set(reach ${LAYER_FOLDER})
  set(below "")
  foreach(lower IN LISTS LAYER_ON)
    if(NOT TARGET ${lower})
      message(FATAL_ERROR "The layer ${name} is ON ${lower}, which is not a layer made before it.")
    endif()
    get_target_property(lower_reach ${lower} DROMLET_LAYER_REACH)
    get_target_property(lower_below ${lower} DROMLET_LAYER_BELOW)
    if(NOT lower_reach)
      message(FATAL_ERROR "The layer ${name} is ON ${lower}, which is not a layer made with dromlet_layer.")
    endif()
    list(APPEND reach ${lower_reach})
    list(APPEND below ${lower} ${lower_below})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  list(REMOVE_DUPLICATES below)
  set_target_properties(${name} PROPERTIES DROMLET_LAYER_FOLDER ${LAYER_FOLDER} DROMLET_LAYER_REACH "${reach}"
                                           DROMLET_LAYER_BELOW "${below}")
  set_property(GLOBAL APPEND PROPERTY DROMLET_LAYERS ${name})

  # The include lines, as written, before anything compiles.
  list(TRANSFORM reach PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE reach_folders)
  list(JOIN reach_folders "|" reach_joined)
  file(GLOB_RECURSE written CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.hpp ${folder}/*.inl)
  set(includes_check ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DLAYER=${folder} -DREACH=${reach_joined} -P
                     ${DROMLET_LAYER_INCLUDES})
  set(stamp ${CMAKE_BINARY_DIR}/layers/${name}.checked)
  add_custom_command(OUTPUT ${stamp} COMMAND ${includes_check} COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${written} ${DROMLET_LAYER_INCLUDES} COMMENT "Checking the includes of ${LAYER_FOLDER}/"
                     VERBATIM)
  target_sources(${name} PRIVATE ${stamp})
  if(DROMLET_BUILD_TESTS)
    add_test(NAME layers.${LAYER_FOLDER}.KeepsItsIncludesInItsReach COMMAND ${includes_check})
  endif()

  # What each object read, as the compiler tells it, before anything else
  # compiles it (a compiler cache, say).
  list(JOIN reach "," reach_list)
  get_target_property(launcher ${name} CXX_COMPILER_LAUNCHER)
  if(NOT launcher)
    set(launcher "")
  endif()
  set_property(TARGET ${name} PROPERTY CXX_COMPILER_LAUNCHER sh ${DROMLET_LAYER_CHECK} compile ${CMAKE_SOURCE_DIR}
                                       ${LAYER_FOLDER} ${reach_list} -- ${launcher})

  # The whole layer linked alone on the layers below it.
  set(alone_main ${CMAKE_BINARY_DIR}/layers/alone.cpp)
  file(CONFIGURE OUTPUT ${alone_main} CONTENT "// A program of a layer's objects, linked to see that they need\n// nothing of a layer above.\nint main() { return 0; }\n")
  add_executable(${name}_alone ${alone_main})
  target_link_libraries(${name}_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  # Only the link matters: nothing of the program is kept but its symbols' absence.
  target_link_options(${name}_alone PRIVATE -s)
  set_target_properties(${name}_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layers)

  get_property(finishing GLOBAL PROPERTY DROMLET_LAYERS_FINISHING)
  if(NOT finishing)
    set_property(GLOBAL PROPERTY DROMLET_LAYERS_FINISHING TRUE)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _dromlet_layers_finish)
  endif()
endfunction()

# Once every layer is made: what each one links, and the link check, which
# names the other layers' libraries when a symbol is missing.
function(_dromlet_layers_finish)
  get_property(layers GLOBAL PROPERTY DROMLET_LAYERS)
  foreach(name IN LISTS layers)
    get_target_property(folder ${name} DROMLET_LAYER_FOLDER)
    get_target_property(reach ${name} DROMLET_LAYER_REACH)
    get_target_property(below ${name} DROMLET_LAYER_BELOW)
    if(NOT below)
      set(below "")
    endif()
    get_target_property(links ${name} LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    set(others "")
    foreach(other IN LISTS layers)
      if(other STREQUAL name OR other IN_LIST below)
        continue()
      endif()
      if(other IN_LIST links)
        message(FATAL_ERROR "The layer ${name} links ${other}, a layer it is not ON: a layer links only "
                            "the layers below it.")
      endif()
      # Where its library lies (a launcher takes no generator expressions).
      get_target_property(other_folder ${other} DROMLET_LAYER_FOLDER)
      get_target_property(other_dir ${other} ARCHIVE_OUTPUT_DIRECTORY)
      if(NOT other_dir)
        get_target_property(other_dir ${other} BINARY_DIR)
      endif()
      list(APPEND others
           "${other_folder}=${other_dir}/${CMAKE_STATIC_LIBRARY_PREFIX}${other}${CMAKE_STATIC_LIBRARY_SUFFIX}")
    endforeach()
    list(JOIN reach "," reach_list)
    list(JOIN others "," others_list)
    target_link_libraries(${name}_alone PRIVATE ${DROMLET_LAYERS_PROGRAM_LIBRARIES})
    set_property(TARGET ${name}_alone PROPERTY CXX_LINKER_LAUNCHER sh ${DROMLET_LAYER_CHECK} link
                                                ${CMAKE_SOURCE_DIR} ${folder} ${reach_list} "${others_list}" --)
  endforeach()
endfunction()
