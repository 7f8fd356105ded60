cmake_minimum_required(VERSION 3.22)
# Fails the build when a source file includes a header of a folder that its own
# folder does not use (the table kiri_layer wrote in LAYERS), or an SDL header
# outside the drivers in frontend/. The game is written against our toolkit only, so
# it runs headless and in tests; the folders' arrows point down only.
include(${LAYERS})
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(f ${sources})
  get_filename_component(folder ${f} DIRECTORY)
  if(folder STREQUAL "")
    continue()  # main.cpp picks a driver and sees everything
  endif()
  if(NOT DEFINED "ALLOWED_${folder}" AND folder MATCHES "^frontend/")
    continue()  # a driver this build does not make
  elseif(NOT DEFINED "ALLOWED_${folder}")
    string(APPEND faults "\n  ${f}: the folder ${folder} is no library of src/CMakeLists.txt")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    if(line MATCHES "[<\"](SDL2?/|SDL[_.])" AND NOT folder MATCHES "^frontend/")
      string(APPEND faults "\n  ${f}: ${line} (only frontend/ may use SDL)")
    elseif(line MATCHES "\"([a-z_/]+)/[^/\"]+\"")
      set(included ${CMAKE_MATCH_1})
      if(NOT included IN_LIST "ALLOWED_${folder}")
        string(APPEND faults "\n  ${f}: ${line} (${folder} uses only: ${ALLOWED_${folder}})")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes against the layers of src/:${faults}")
endif()
