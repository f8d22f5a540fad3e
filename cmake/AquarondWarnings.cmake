# Warning flags shared by every target of the project.
function(aquarond_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                             -Wno-missing-field-initializers)
  else()  # clang (the fuzz targets) has no -Wshadow=local
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                             -Wno-missing-field-initializers)
  endif()
endfunction()

# Adds one GoogleTest program built from every source under a folder, with a CTest label. Programs
# labelled unit are also built by the target unit_tests.
function(aquarond_test_folder name folder label)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  aquarond_warnings(${name})
  aquarond_use_gtest_pch(${name})
  if(label STREQUAL "unit" AND TARGET unit_tests)
    add_dependencies(unit_tests ${name})
  endif()
  target_link_libraries(${name} PRIVATE aquarond_core aquarond_testsupport GTest::gtest GTest::gtest_main GTest::gmock
                        ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}."
                       WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
                       PROPERTIES LABELS "${label}"
                                  ENVIRONMENT "AQUAROND_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures;QT_QPA_PLATFORM=offscreen")
endfunction()
