include(GoogleTest)

# orvane_library(NAME [STATIC|SHARED] LIBS ...): every *.cpp of the folder (tests and
# fuzzers excluded), with the repository root as include root.
function(orvane_library name kind)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} ${kind} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# orvane_tests(NAME LIBS ...): one GoogleTest executable from <folder>/tests/*.cpp,
# each test registered with CTest and run in its own process with a private home.
function(orvane_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} orvane_testing GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "ORVANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # One variable only: a list here is split by the discovery script. Build paths are
  # compiled into the fixtures that need them (testing/InstallFolder.cpp).
endfunction()
