# Helpers shared by every subsystem folder.
#
# quindra_library(<name> LINKS <libs...>)
#   Builds one static library from every .cpp/.h/.qrc below the calling folder,
#   except its tests/ folder and any EXCLUDE regular expressions (a subfolder
#   that builds a library of its own). New files are picked up at the next build.
# quindra_tests(<name> LINKS <libs...>)
#   Builds <name>_tests from the folder's tests/*.cpp with the shared test main
#   and registers every GoogleTest case with CTest.
#
# With -DQUINDRA_PCH=ON both precompile the standard, Qt (and for the tests
# GoogleTest) headers most files include; a source file still includes what it
# uses. Only headers from outside the tree go in, so that the precompiled
# header is the same in every clone. It is off by default: it makes a build
# without the compiler cache about a third faster per file, but each precompiled
# header is some 200 MB, which the compiler cache reads in full for every file
# it finds in the cache (some three seconds each), so that a build from a warm
# cache would take several times longer.

option(QUINDRA_PCH "Precompile the common standard library, Qt and GoogleTest headers" OFF)
# Clang's precompiled headers would need their own compiler-cache settings.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(QUINDRA_PCH OFF)
endif()

set(QUINDRA_PCH_HEADERS
  <algorithm> <atomic> <cmath> <functional> <memory> <mutex> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList>
  <QObject> <QPointer> <QRegularExpression> <QString> <QStringList> <QTimer> <QVariant>
  <QColor> <QImage> <QPainter>
  <QAction> <QApplication> <QLabel> <QPushButton> <QVBoxLayout> <QWidget>)
set(QUINDRA_TEST_PCH_HEADERS ${QUINDRA_PCH_HEADERS} <QTemporaryDir> <QTest> <gtest/gtest.h>)

# Precompiles headers for a target with enough files to gain from it: the
# precompiled header costs about as much as compiling four files, and loading
# it costs a few seconds in each file, which it saves back only where the file
# would have parsed most of those headers.
function(quindra_precompile target count)
  if(QUINDRA_PCH AND count GREATER_EQUAL 12)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

function(quindra_library name)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  list(LENGTH compiled count)
  quindra_precompile(${name} ${count} ${QUINDRA_PCH_HEADERS})
endfunction()

function(quindra_tests name)
  cmake_parse_arguments(ARG "" "" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h"
    "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.qrc")
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS} quindra_testmain)
  # Relative to the source folder, so that the compile lines are the same in
  # every clone; testsupport::testData() makes it absolute.
  file(RELATIVE_PATH data_dir "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  target_compile_definitions(${name}_tests PRIVATE QUINDRA_TEST_DATA_DIR="${data_dir}")
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  list(LENGTH compiled count)
  quindra_precompile(${name}_tests ${count} ${QUINDRA_TEST_PCH_HEADERS})
  gtest_discover_tests(${name}_tests
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
