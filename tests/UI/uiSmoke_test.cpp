// The one test on a real X server: starts Xvfb on a free display, runs the
// smoke program there and fails clearly (never hangs) when Xvfb is missing,
// does not start, or the program does not finish in time.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include "All/widgets/qtTestApp.h"

namespace {

bool DisplayFree(int n) {
  return !QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) &&
         !QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n));
}

TEST(UiSmoke, RealWindowsUnderXvfb) {
  TestApp();
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb ontbreekt: scripts/setup installeert het pakket xvfb";
  int display = -1;
  for (int n = 99; n < 200 && display < 0; ++n)
    if (DisplayFree(n)) display = n;
  ASSERT_GE(display, 0) << "geen vrij X-scherm tussen :99 en :199";

  QProcess server;
  server.setProcessChannelMode(QProcess::MergedChannels);
  server.start(xvfb,
               {QString(":%1").arg(display), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  ASSERT_TRUE(server.waitForStarted(5000)) << "Xvfb start niet";
  const QString socket = QString("/tmp/.X11-unix/X%1").arg(display);
  for (int i = 0; i < 100 && !QFileInfo::exists(socket) && server.state() == QProcess::Running; ++i)
    QThread::msleep(100);
  if (!QFileInfo::exists(socket)) {
    server.kill();
    server.waitForFinished(2000);
    FAIL() << "Xvfb kwam niet op: " << server.readAll().toStdString();
  }

  QProcess smoke;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString(":%1").arg(display));
  env.insert("QT_QPA_PLATFORM", "xcb");
  smoke.setProcessEnvironment(env);
  smoke.setProcessChannelMode(QProcess::MergedChannels);
  QStringList args;
  if (const char* shots = std::getenv("ZYL_UI_SHOTS")) args << QString::fromLocal8Bit(shots);
  smoke.start(ZYL_UI_SMOKE, args);
  const bool finished = smoke.waitForFinished(90000);
  if (!finished) smoke.kill();
  const std::string output = smoke.readAll().toStdString();
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  ASSERT_TRUE(finished) << "het rookprogramma bleef hangen:\n" << output;
  EXPECT_EQ(smoke.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(smoke.exitCode(), 0) << output;
}

}  // namespace
