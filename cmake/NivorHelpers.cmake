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
    NIVOR_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
