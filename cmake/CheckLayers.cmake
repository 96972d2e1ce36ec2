# Layer rules of the include graph (run with -DROOT=<source dir>):
#   base/      includes only base/
#   platform/  includes base/ and platform/
#   addin/     includes base/, addin/ and the interface headers of platform/:
#              platform/<component>/<header>.h; a stand-in's internals live in
#              sub-folders of its component and stay out of reach
#   regtool/   includes base/, regtool/ and platform/registry/
#   cli/, tests/, bench/, fuzz/ may include anything
cmake_minimum_required(VERSION 3.25)

set(violations "")

function(check_folder folder)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      if(NOT inc MATCHES "/")
        continue()  # a sibling header of the same folder
      endif()
      set(ok FALSE)
      foreach(pattern IN LISTS ARGN)
        if(inc MATCHES "${pattern}")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH rel "${ROOT}" "${file}")
        list(APPEND violations "${rel} includes \"${inc}\"")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

check_folder(base "^base/")
check_folder(platform "^base/" "^platform/")
check_folder(addin "^base/" "^addin/" "^platform/[A-Za-z]+/[A-Za-z0-9_]+\\.h$")
check_folder(regtool "^base/" "^regtool/" "^platform/registry/")

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Forbidden includes (layer rules in cmake/CheckLayers.cmake):\n  ${text}")
endif()
