// The QGuiApplication of the document tests (offscreen; no window is shown)
// and small helpers to build and look at documents.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <string>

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

// Standard output of a poppler tool; fails the test when it cannot run.
inline std::string PopplerTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed (scripts/setup installs poppler-utils): "
                  << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput().toStdString();
}

// A red PNG picture of the given size.
inline QByteArray RedPng(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
