# Ninja's depfile reader (1.11) cuts a path at ' " & ; ? < > ^ ` | * and tabs,
# and a header it cannot find again makes its objects out of date for ever:
# in a checkout under such a folder every build would compile everything. The
# compiles then go through cmake/relative-depfile.sh, which writes the headers
# of the checkout relative to the build folder, without the folders above it.
# Moc's dependency list is written by CMake itself and stays absolute there, so
# the "Automatic MOC" steps still run on every build; they compile nothing.
set(nivor_depfile_unreadable "['\"&;?<>^`|*\t]")
if(CMAKE_GENERATOR MATCHES "Ninja"
   AND ("${CMAKE_SOURCE_DIR}" MATCHES "${nivor_depfile_unreadable}"
        OR "${CMAKE_BINARY_DIR}" MATCHES "${nivor_depfile_unreadable}"))
  file(RELATIVE_PATH nivor_source_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
  # With a trailing "/" always, and never empty: an empty launcher argument
  # would be dropped from the list.
  if(nivor_source_from_build STREQUAL "")
    set(nivor_source_from_build "./")
  elseif(NOT nivor_source_from_build MATCHES "/$")
    string(APPEND nivor_source_from_build "/")
  endif()
  if(nivor_source_from_build MATCHES "${nivor_depfile_unreadable}")
    message(WARNING "The source folder seen from the build folder, \"${nivor_source_from_build}\", "
      "holds a character Ninja cannot read back from a dependency file: every build will "
      "compile everything. Put the build folder inside the checkout (build/), or move the "
      "checkout to a folder without ' \" & ; ? < > ^ ` | *.")
  endif()
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER
      sh "${CMAKE_SOURCE_DIR}/cmake/relative-depfile.sh"
      "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}" "${nivor_source_from_build}"
      ${CMAKE_${lang}_COMPILER_LAUNCHER})
  endforeach()
endif()
