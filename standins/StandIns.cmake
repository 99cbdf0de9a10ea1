# Stand-ins are linked into a folder of their own, <build>/standins/made,
# and put into the executable directory from there by put-in-bin.sh, which
# never writes over a file that is not a stand-in: a real program a user put
# in build/bin under a stand-in's name stays there through every build.
# The tests' executable folder (NIVOR_TESTS_BIN_DIR) links to the made ones.
#   nivor_standin(<target> [<folder below bin>])   once per stand-in
#   nivor_standins_starter(<target>)                 a program that starts them
#   nivor_standins_in_bin()                          once, after the last
# The last puts back a stand-in whose copy in bin was removed, and is the one
# step that names what it kept: once a build, however many were relinked.
if(NOT DEFINED NIVOR_TESTS_BIN_DIR)
  message(FATAL_ERROR "StandIns.cmake needs cmake/NivorHelpers.cmake included first")
endif()
set(NIVOR_REPOSITORY ${CMAKE_CURRENT_LIST_DIR}/..)
file(STRINGS ${NIVOR_REPOSITORY}/shared/standinmark.h nivor_mark_line REGEX "kStandInMark\\[\\] = ")
string(REGEX REPLACE ".*= \"([^\"]+)\".*" "\\1" NIVOR_STANDIN_MARK "${nivor_mark_line}")
set(NIVOR_STANDIN_PUT ${CMAKE_CURRENT_LIST_DIR}/put-in-bin.sh)
set(NIVOR_STANDIN_NOTE ${CMAKE_CURRENT_LIST_DIR}/standinnote.cpp)

function(nivor_standin target)
  set(below "")
  if(ARGC GREATER 1)
    set(below "/${ARGV1}")
  endif()
  target_sources(${target} PRIVATE ${NIVOR_STANDIN_NOTE})
  target_include_directories(${target} PRIVATE ${NIVOR_REPOSITORY})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standins/made${below}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/standins/made${below})
  set(place ${CMAKE_BINARY_DIR}/bin${below}/$<TARGET_FILE_NAME:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND sh ${NIVOR_STANDIN_PUT} -q ${NIVOR_STANDIN_MARK} $<TARGET_FILE:${target}> ${place}
    VERBATIM) # the checkout's path may hold blanks and quotes
  set_property(GLOBAL APPEND PROPERTY NIVOR_STANDINS ${target})
  set_property(GLOBAL APPEND PROPERTY NIVOR_STANDIN_PLACES $<TARGET_FILE:${target}> ${place})
  set_property(GLOBAL APPEND PROPERTY NIVOR_TESTS_BIN_LINKS
    $<TARGET_FILE:${target}> ${NIVOR_TESTS_BIN_DIR}${below}/$<TARGET_FILE_NAME:${target}>)
endfunction()

# A program of ours, built into build/bin, that starts the stand-in it finds
# beside itself by its own path: in the tests' folder it needs a file of its
# own (a hard link), since a symbolic link would lead it back to build/bin.
function(nivor_standins_starter target)
  set(place ${NIVOR_TESTS_BIN_DIR}/$<TARGET_FILE_NAME:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND sh ${NIVOR_TESTS_BIN_PUT} copies $<TARGET_FILE:${target}> ${place}
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY NIVOR_STANDIN_STARTERS ${target})
  set_property(GLOBAL APPEND PROPERTY NIVOR_STARTER_PLACES $<TARGET_FILE:${target}> ${place})
endfunction()

function(nivor_standins_in_bin)
  get_property(targets GLOBAL PROPERTY NIVOR_STANDINS)
  get_property(places GLOBAL PROPERTY NIVOR_STANDIN_PLACES)
  get_property(starters GLOBAL PROPERTY NIVOR_STANDIN_STARTERS)
  get_property(starter_places GLOBAL PROPERTY NIVOR_STARTER_PLACES)
  set(starter_command "")
  if(starters)
    set(starter_command COMMAND sh ${NIVOR_TESTS_BIN_PUT} copies ${starter_places})
  endif()
  add_custom_target(standins_in_bin ALL
    COMMAND sh ${NIVOR_STANDIN_PUT} ${NIVOR_STANDIN_MARK} ${places}
    ${starter_command}
    COMMENT "Putting the stand-ins in the executable directory"
    VERBATIM)
  add_dependencies(standins_in_bin ${targets} ${starters})
endfunction()
