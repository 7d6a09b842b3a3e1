// A test on a real X server without a window manager: starts Xvfb on a free
// display, runs the smoke program there and fails clearly (never hangs) when
// Xvfb is missing, does not start, or the program does not finish in time.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "All/widgets/qtTestApp.h"
#include "UI/xvfbServer.h"

namespace {

TEST(UiSmoke, RealWindowsUnderXvfb) {
  TestApp();
  TXvfbServer server;
  const std::string problem = server.Start();
  ASSERT_EQ(problem, "");

  QProcess smoke;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", server.Name());
  env.insert("QT_QPA_PLATFORM", "xcb");
  smoke.setProcessEnvironment(env);
  smoke.setProcessChannelMode(QProcess::MergedChannels);
  QStringList args;
  if (const char* shots = std::getenv("ZYL_UI_SHOTS")) args << QString::fromLocal8Bit(shots);
  smoke.start(ZYL_UI_SMOKE, args);
  const bool finished = smoke.waitForFinished(90000);
  if (!finished) smoke.kill();
  const std::string output = smoke.readAll().toStdString();
  ASSERT_TRUE(finished) << "het rookprogramma bleef hangen:\n" << output;
  EXPECT_EQ(smoke.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(smoke.exitCode(), 0) << output;
}

}  // namespace
