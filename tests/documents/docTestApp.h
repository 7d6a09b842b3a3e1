// The QGuiApplication of the document tests (offscreen; no window is shown)
// and small helpers to build and look at documents.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>

inline QGuiApplication& DocTestApp() {
  static int argc = 1;
  static char name[] = "documents_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QGuiApplication(argc, argv);
  }();
  return *app;
}

// Base of document test fixtures: the application exists before any member.
class DocTest : public ::testing::Test {
 protected:
  DocTest() { DocTestApp(); }
};
