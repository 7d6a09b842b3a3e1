// The QApplication of the widget tests (offscreen), and a helper that answers
// the message box a piece of code opens.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <functional>

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "widget_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return new QApplication(argc, argv);
  }();
  return *app;
}

struct ShownBox {
  QString title;
  QString text;
  int count = 0;
};

// Runs f; every message box it opens is recorded and closed.
inline ShownBox AnswerBoxes(const std::function<void()>& f) {
  ShownBox shown;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        shown.title = box->windowTitle();
        shown.text = box->text();
        ++shown.count;
        box->done(QMessageBox::Ok);
      }
  });
  poll.start(5);
  f();
  return shown;
}

// Base of widget test fixtures: the application exists before any member.
#include <gtest/gtest.h>
class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() { TestApp(); }
};
