# Helpers shared by every folder.

# lumbra_library(<folder> [DEPS <targets>...])
# One static library per source folder, named lumbra_<folder>, built from the
# folder's sources (sub-folders included). Headers are included as
# "<folder>/<File>.h" from the project root.
function(lumbra_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # A program's entry is not part of its folder's library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(lumbra_${folder} STATIC ${sources})
  target_include_directories(lumbra_${folder} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(lumbra_${folder} PUBLIC ${ARG_DEPS})
  # Under Ninja, moc's scan reruns only when a file it knows changes, and a
  # header brought in by the glob is not one of them. Keep the header list in
  # a file that CMake reads (so moc's scan depends on it), rewritten only
  # when the list changes.
  list(FILTER sources INCLUDE REGEX "\\.h$")
  list(JOIN sources "\n# " header_list)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/lumbra_headers.cmake
       CONTENT "# Headers of lumbra_${folder}:\n# ${header_list}\n" @ONLY)
  include(${CMAKE_CURRENT_BINARY_DIR}/lumbra_headers.cmake)
endfunction()

# ThreadSanitizer slows a test five to fifteen times; the thumbnail worker's
# stress test then needs minutes.
if(LUMBRA_SANITIZE STREQUAL "thread")
  set(LUMBRA_TEST_TIMEOUT 1500)
else()
  set(LUMBRA_TEST_TIMEOUT 300)
endif()

# lumbra_tests(<folder> [DEPS <targets>...] [DISPLAY] [POINTER_SUITES <suites>...])
# One test program per folder of tests/, from every *_test.cpp in it. Each
# test case becomes one ctest test with a time limit. DISPLAY marks tests that
# need an X display (test.sh runs ctest under xvfb-run). The test suites named
# in POINTER_SUITES move the display's one pointer: they never run at the same
# time as each other. Every program links the shared helpers of tests/support.
function(lumbra_tests folder)
  cmake_parse_arguments(ARG "DISPLAY" "" "DEPS;POINTER_SUITES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} lumbra_testsupport GTest::gtest GTest::gtest_main)
  set(labels ${folder})
  if(ARG_DISPLAY)
    list(APPEND labels display)
  endif()
  if(NOT ARG_POINTER_SUITES)
    gtest_discover_tests(${target}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES TIMEOUT ${LUMBRA_TEST_TIMEOUT} LABELS "${labels}")
    return()
  endif()
  list(TRANSFORM ARG_POINTER_SUITES APPEND ".*")
  list(JOIN ARG_POINTER_SUITES ":" pointer_filter)
  gtest_discover_tests(${target}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "-${pointer_filter}"
      PROPERTIES TIMEOUT ${LUMBRA_TEST_TIMEOUT} LABELS "${labels}")
  gtest_discover_tests(${target}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "${pointer_filter}"
      PROPERTIES TIMEOUT ${LUMBRA_TEST_TIMEOUT} RESOURCE_LOCK display_pointer LABELS "${labels}")
endfunction()
