// An Xvfb server of a test's own on the first free display from :99, stopped
// when the object goes. Start fails with a clear reason (never hangs) when
// Xvfb is missing, no display is free or the server does not come up.
#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <string>

class TXvfbServer {
 public:
  ~TXvfbServer() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
    server_.waitForFinished(2000);
  }

  // Answers the empty text, or why the server is not running. Two tests may
  // pick the same free display at once: only the server that owns the
  // display's lock counts, and the loser tries the next display.
  std::string Start() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return "Xvfb ontbreekt: scripts/setup installeert het pakket xvfb";
    std::string waarom = "geen vrij X-scherm tussen :99 en :199";
    server_.setProcessChannelMode(QProcess::MergedChannels);
    for (int n = 99; n < 200; ++n) {
      if (!DisplayFree(n)) continue;
      display_ = n;
      server_.start(xvfb, {Name(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
      if (!server_.waitForStarted(5000)) return "Xvfb start niet";
      if (WachtOpEigenScherm()) return std::string();
      server_.kill();
      server_.waitForFinished(2000);
      waarom = "Xvfb kwam niet op: " + server_.readAll().toStdString();
      display_ = -1;
    }
    return waarom;
  }

  // ":99" and the like.
  QString Name() const { return QString(":%1").arg(display_); }

 private:
  // Up once the display's socket is there and its lock names our server.
  bool WachtOpEigenScherm() {
    const QString socket = QString("/tmp/.X11-unix/X%1").arg(display_);
    QFile lock(QString("/tmp/.X%1-lock").arg(display_));
    for (int i = 0; i < 100 && server_.state() == QProcess::Running; ++i) {
      if (QFileInfo::exists(socket) && lock.open(QIODevice::ReadOnly)) {
        const qint64 eigenaar = lock.readAll().trimmed().toLongLong();
        lock.close();
        if (eigenaar == server_.processId()) return true;
      }
      QThread::msleep(100);
    }
    return false;
  }

  static bool DisplayFree(int n) {
    return !QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) &&
           !QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n));
  }

  QProcess server_;
  int display_ = -1;
};
