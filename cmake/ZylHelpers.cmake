# Small helpers so that a folder's CMakeLists stays a few lines long and a new
# source or test file needs no CMake edit.

# The Qt Widgets and standard headers that most windows and their tests
# include. Parsing them is about half of what a window's unity batch costs;
# they are precompiled once for every widget library and once more, with
# GoogleTest and QtTest, for every widget test program (zyl_qt_pch,
# zyl_test_dir). g++ takes a precompiled header only where every macro it was
# made with is defined alike, so it is made with the fewest Qt macros
# (QtWidgets' own) that every user has; a user may define more.
set(ZYL_QT_PCH_HEADERS
    <algorithm> <filesystem> <functional> <map> <memory> <string> <vector>
    <QAbstractButton> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog>
    <QGridLayout> <QGroupBox> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
    <QListWidget> <QMenu> <QMenuBar> <QPainter> <QPointer> <QPushButton> <QRadioButton>
    <QSignalBlocker> <QTextEdit> <QTimer> <QToolBar> <QVBoxLayout> <QWidget>)

# zyl_qt_pch(<target>): the target compiles with the shared precompiled Qt
# header (it must link Qt6::Widgets). zyl_library does this for a library
# whose DEPS name Qt6::Widgets.
function(zyl_qt_pch target)
  if(NOT TARGET zyl_qt_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/zylQtPch.cpp
         CONTENT "// The translation unit that makes the shared precompiled Qt header.\n")
    add_library(zyl_qt_pch STATIC ${PROJECT_BINARY_DIR}/zylQtPch.cpp)
    target_link_libraries(zyl_qt_pch PRIVATE Qt6::Widgets)
    target_precompile_headers(zyl_qt_pch PRIVATE ${ZYL_QT_PCH_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM zyl_qt_pch)
endfunction()

# zyl_library(<target> [DEPS <targets...>] [SUBDIRS <dirs...>])
# Builds one static library from every .cpp of the current folder (and of the
# named sub-folders); headers are included as "<folder>/<file>.h" from the
# source root.
function(zyl_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARG_SUBDIRS})
    file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    list(APPEND sources ${more})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    if("Qt6::Widgets" IN_LIST ARG_DEPS)
      zyl_qt_pch(${target})
    endif()
  else()
    # A folder whose sources are still to come: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The test programs' own code is compiled without optimisation in the Test
# build, the sanitizer build's included: the code under test keeps the
# build's -O1, and optimising the tests' assertions took about 40 % of their
# compile time with g++ and half of it with clang under the sanitizers, and
# saved no test time worth it. The test mains' precompiled headers are made
# with the same flags (zyl_test_dir), as every compiler asks.
set(ZYL_TEST_CODE_FLAGS $<$<CONFIG:Test>:-O0>)

# zyl_test_dir(<name> LIBS <targets...>)
# One test program per source folder: every *_test.cpp of the current folder,
# linked with GoogleTest/GoogleMock and the named libraries; each test is
# registered with CTest on its own so failures name the test, or, with
# ZYL_TEST_SHARDS set, the program as that many shards.
function(zyl_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT tests)
    return()
  endif()
  add_executable(${name} ${tests})
  # Our own main (tests/common/testMain.cpp) starts each program as Qt starts
  # the real one, with the environment's locale in force.
  #
  # GoogleTest and GoogleMock are most of what a test file compiles, so they
  # are precompiled, once, with the main, for every test program: a
  # precompiled header takes over 100 MB, and one per program filled the disk
  # of a build machine. g++ takes it only with the flags it was made with, so
  # every test program is compiled with -fPIC, as Qt asks of the programs
  # that use it (-Winvalid-pch, an error here, says so if the flags ever part).
  #
  # A program that links QtTest tests windows: its main's header holds the
  # shared Qt headers and QtTest as well (made with QtWidgets' and QtTest's
  # macros, which the program then has too).
  set(main zyl_test_main)
  set(pch <gtest/gtest.h> <gmock/gmock.h>)
  if("Qt6::Test" IN_LIST ARG_LIBS)
    set(main zyl_qt_test_main)
    list(APPEND pch ${ZYL_QT_PCH_HEADERS} <QtTest/QTest>)
    list(APPEND ARG_LIBS Qt6::Widgets)
  endif()
  if(NOT TARGET ${main})
    add_library(${main} STATIC ${PROJECT_SOURCE_DIR}/tests/common/testMain.cpp)
    target_link_libraries(${main} PUBLIC GTest::gmock)
    if(main STREQUAL "zyl_qt_test_main")
      target_link_libraries(${main} PRIVATE Qt6::Widgets Qt6::Test)
    endif()
    target_compile_options(${main} PRIVATE -fPIC ${ZYL_TEST_CODE_FLAGS})
    target_precompile_headers(${main} PRIVATE ${pch})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock ${main})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE -fPIC ${ZYL_TEST_CODE_FLAGS})
  target_precompile_headers(${name} REUSE_FROM ${main})
  if(ZYL_TEST_SHARDS GREATER 0)
    # A sanitized program takes most of a second to start, longer than most of
    # its tests: run it as a few shards of GoogleTest's own instead.
    math(EXPR last "${ZYL_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.shard${shard} COMMAND ${name})
      set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;ZYL_TEST_SOURCE=${PROJECT_SOURCE_DIR};GTEST_TOTAL_SHARDS=${ZYL_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       # A second ENVIRONMENT entry would be split off as a property of its own.
                       ENVIRONMENT_MODIFICATION "ZYL_TEST_SOURCE=set:${PROJECT_SOURCE_DIR}")
endfunction()

# zyl_test_demo_projects(<test program or benchmark>)
# The demo projects on the demo catalogue (tests/DataAccess/demoProject.h),
# from the library that tests/DataAccess builds once for all of them.
function(zyl_test_demo_projects name)
  if(TARGET ${name})
    target_link_libraries(${name} PRIVATE zyl_demo_projects)
  endif()
endfunction()
