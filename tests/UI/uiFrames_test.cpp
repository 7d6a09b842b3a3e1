// Forms under a window manager: starts Xvfb and openbox on a free display and
// runs the frames program there; fails clearly (never hangs) when either is
// missing or the program does not finish in time.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "All/widgets/qtTestApp.h"
#include "UI/xvfbServer.h"

namespace {

TEST(UiFrames, TitleBarsStayOnTheScreenUnderAWindowManager) {
  TestApp();
  TXvfbServer server;
  ASSERT_EQ(server.Start(), "");
  const QString openbox = QStandardPaths::findExecutable("openbox");
  ASSERT_FALSE(openbox.isEmpty()) << "openbox ontbreekt: scripts/setup installeert het pakket";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", server.Name());
  env.insert("QT_QPA_PLATFORM", "xcb");
  QProcess manager;
  manager.setProcessEnvironment(env);
  manager.setProcessChannelMode(QProcess::MergedChannels);
  // Forms mapped while the window manager still starts may never be framed:
  // openbox says when it has started by making a file.
  QTemporaryDir dir;
  const QString started = dir.filePath("started");
  manager.start(openbox, {"--sm-disable", "--startup", "touch " + started});
  ASSERT_TRUE(manager.waitForStarted(5000));
  for (int i = 0; i < 200 && !QFileInfo::exists(started); ++i)
    QThread::msleep(100);
  ASSERT_TRUE(QFileInfo::exists(started)) << "openbox kwam niet op";

  QProcess frames;
  frames.setProcessEnvironment(env);
  frames.setProcessChannelMode(QProcess::MergedChannels);
  frames.start(ZYL_UI_FRAMES, {});
  const bool finished = frames.waitForFinished(60000);
  if (!finished) frames.kill();
  const std::string output = frames.readAll().toStdString();
  manager.terminate();
  if (!manager.waitForFinished(5000)) manager.kill();
  ASSERT_TRUE(finished) << "het programma bleef hangen:\n" << output;
  EXPECT_EQ(frames.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(frames.exitCode(), 0) << output;
}

}  // namespace
