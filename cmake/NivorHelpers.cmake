# The tests' own executable folder, beside build/bin (so that the data
# folder beside it is the same): links to the programs the build made and
# to the stand-ins in <build>/standins/made. The tests and benchmarks give it
# to the workbench as its executable folder, so that they run the build's
# own stand-ins and never a real program a user put in build/bin.
set(NIVOR_TESTS_BIN_DIR ${CMAKE_BINARY_DIR}/testbin)
set(NIVOR_TESTS_BIN_PUT ${CMAKE_CURRENT_LIST_DIR}/put-in-tests-bin.sh)

# nivor_test_suite(NAME <suite> SOURCES <files...> LIBS <targets...> [GUI])
# One GoogleTest executable per source folder, registered with CTest.
# GUI suites start a QApplication on the offscreen platform.
function(nivor_test_suite)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport_qt)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} testsupport)
  endif()
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_compile_definitions(${T_NAME} PRIVATE
    NIVOR_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    NIVOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NIVOR_BIN_DIR="${NIVOR_TESTS_BIN_DIR}")
  add_dependencies(${T_NAME} tests_bin)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The targets defined in <dir> and every folder below it.
function(nivor_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    nivor_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# nivor_tests_bin(): once, after every program and stand-in is defined. The
# target tests_bin links each program built into build/bin and each stand-in
# into the tests' folder; links follow a rebuilt file, so it depends on none
# of them (each suite names the programs it needs). A starter of stand-ins
# (nivor_standins_starter) has a file of its own there instead.
function(nivor_tests_bin)
  nivor_targets_below(${CMAKE_SOURCE_DIR} targets)
  get_property(starters GLOBAL PROPERTY NIVOR_STANDIN_STARTERS)
  get_property(pairs GLOBAL PROPERTY NIVOR_TESTS_BIN_LINKS)
  set(bin ${CMAKE_BINARY_DIR}/bin)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(dir ${target} RUNTIME_OUTPUT_DIRECTORY)
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      get_target_property(dir ${target} LIBRARY_OUTPUT_DIRECTORY)
    else()
      continue()
    endif()
    string(FIND "${dir}/" "${bin}/" at)
    if(NOT at EQUAL 0 OR target IN_LIST starters)
      continue()
    endif()
    file(RELATIVE_PATH below ${bin} ${dir})
    if(below)
      set(below "/${below}")
    endif()
    list(APPEND pairs $<TARGET_FILE:${target}> ${NIVOR_TESTS_BIN_DIR}${below}/$<TARGET_FILE_NAME:${target}>)
  endforeach()
  list(JOIN pairs "\n" lines)
  set(list_file ${CMAKE_BINARY_DIR}/testbin-links.txt)
  file(GENERATE OUTPUT ${list_file} CONTENT "${lines}\n")
  add_custom_target(tests_bin ALL
    COMMAND sh ${NIVOR_TESTS_BIN_PUT} links ${list_file}
    COMMENT "Linking the programs into the tests' executable folder"
    VERBATIM)
endfunction()
