# Compiler cache and precompiled headers: the same programs, built faster.

# ccache, when installed, keeps compiled objects in its own cache folder (outside the build and
# source folders). Paths under the source folder are hashed relative to the build folder and the
# build folder's own path is left out of the hash, so clones in different folders share the cache.
# The sloppiness lets ccache cache translation units that use a precompiled header.
find_program(AQUAROND_CCACHE_PROGRAM ccache)
option(AQUAROND_USE_CCACHE "Compile through ccache when it is installed" ON)
if(AQUAROND_USE_CCACHE AND AQUAROND_CCACHE_PROGRAM
   AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$"))
  set(CMAKE_CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${AQUAROND_CCACHE_PROGRAM}")
endif()

option(AQUAROND_PCH "Precompile the GoogleTest and Qt headers" ON)

# Precompiles headers for target; with ccache, GCC must keep the precompiled header's pragma in
# the preprocessed output for ccache to hash it.
function(aquarond_precompile target)
  if(NOT AQUAROND_PCH)
    return()
  endif()
  target_precompile_headers(${target} ${ARGN})
  if(CMAKE_CXX_COMPILER_LAUNCHER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# The headers most test programs include, precompiled once in aquarond_gtest_pch (built with the
# test programs' flags) and reused by every GoogleTest program.
function(aquarond_gtest_pch)
  if(NOT AQUAROND_PCH OR TARGET aquarond_gtest_pch)
    return()
  endif()
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/aquarond_gtest_pch.cpp" CONTENT "")
  add_library(aquarond_gtest_pch OBJECT "${CMAKE_CURRENT_BINARY_DIR}/aquarond_gtest_pch.cpp")
  aquarond_warnings(aquarond_gtest_pch)
  target_link_libraries(aquarond_gtest_pch PRIVATE aquarond_core GTest::gtest GTest::gmock)
  aquarond_precompile(aquarond_gtest_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <cmath> <filesystem> <functional>
                      <string> <vector>)
endfunction()

# Lets a GoogleTest program use the precompiled headers of aquarond_gtest_pch.
function(aquarond_use_gtest_pch target)
  if(TARGET aquarond_gtest_pch)
    target_precompile_headers(${target} REUSE_FROM aquarond_gtest_pch)
    if(CMAKE_CXX_COMPILER_LAUNCHER AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fpch-preprocess)
    endif()
  endif()
endfunction()

# Precompiles the Qt headers the windows use most for a Qt target with many sources.
function(aquarond_precompile_qt target)
  aquarond_precompile(${target} PRIVATE <QApplication> <QComboBox> <QDialog> <QDialogButtonBox> <QHBoxLayout>
                      <QLabel> <QLineEdit> <QMessageBox> <QPainter> <QPushButton> <QString> <QVBoxLayout>
                      <QWidget>)
endfunction()
