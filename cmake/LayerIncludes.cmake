# Fails when an include line of one layer, as it is written, names a
# header by a path that climbs out of the layer ("../scene/CScene.h") or by
# an absolute path, or names a header of a layer it does not build on. It
# runs before the layer compiles and reads every file of the layer, headers
# that no source of the layer includes as well; what the compiler reads in
# the end (through macros, continued lines and links) is judged afterwards
# by LayerCheck.sh.
#
#   cmake -DROOT=<project> -DLAYER=<layer folder> -DREACH="<folder>|<folder>..." -P LayerIncludes.cmake
#
# REACH: the folders of the layer and of the layers below it.
cmake_minimum_required(VERSION 3.25)

foreach(required ROOT LAYER REACH)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "LayerIncludes.cmake needs -D${required}=...")
  endif()
endforeach()
cmake_path(SET root NORMALIZE "${ROOT}/")
cmake_path(SET layer NORMALIZE "${LAYER}/")
string(REPLACE "|" ";" reach "${REACH}")
file(RELATIVE_PATH layer_name "${root}" "${layer}")

set(faults "")
# A fault: the file, the line that holds the include, and what is wrong.
function(fault source line what)
  file(STRINGS "${source}" all)
  list(FIND all "${line}" index)
  math(EXPR number "${index} + 1")
  file(RELATIVE_PATH name "${root}" "${source}")
  string(REGEX REPLACE "^[ \t]+" "" line "${line}")
  set(faults "${faults}${name}:${number}: ${line}: ${what}\n" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources "${layer}*.cpp" "${layer}*.h" "${layer}*.hpp" "${layer}*.inl")
list(SORT sources)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(folder "${source}" DIRECTORY)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(IS_ABSOLUTE "${header}")
      fault("${source}" "${line}" "a header is named by its place within the layers, not by an absolute path")
      continue()
    endif()
    # The compiler looks beside the including file first.
    cmake_path(ABSOLUTE_PATH header BASE_DIRECTORY "${folder}" NORMALIZE OUTPUT_VARIABLE beside)
    cmake_path(IS_PREFIX layer "${beside}" NORMALIZE inside)
    if(NOT inside)
      fault("${source}" "${line}" "climbs out of the layer ${layer_name}/")
      continue()
    endif()
    if(EXISTS "${beside}" OR header MATCHES "(^|/)\\.\\.(/|$)")
      continue()
    endif()
    set(reached FALSE)
    foreach(dir IN LISTS reach)
      if(EXISTS "${dir}/${header}")
        set(reached TRUE)
        break()
      endif()
    endforeach()
    if(reached)
      continue()
    endif()
    # Not reached: a header of a layer that this one does not build on
    # still fails here, with its place named.
    file(GLOB elsewhere RELATIVE "${root}" "${root}${header}" "${root}*/${header}" "${root}*/*/${header}")
    list(FILTER elsewhere EXCLUDE REGEX "^(build[^/]*|\\.git)/")
    if(elsewhere)
      list(GET elsewhere 0 found)
      fault("${source}" "${line}" "${found} lies outside the layers that ${layer_name} builds on")
    endif()
  endforeach()
endforeach()

if(faults)
  # Printed as they are, one fault a line, as a compiler prints its errors.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "The layer ${layer_name}/ includes what it may not reach: a layer includes only "
                      "its own headers and those of the layers below it, by their names; a lower layer "
                      "reaches a higher one only through an interface it owns.")
endif()
