// ZylSysInfo: reports the computer's system and screen to the maker's
// support by mail, on paper or through the clipboard.
#include <QScreen>

#include "UI/baseForms/programStartU.h"
#include "tools/ZylSysInfo/zylSysInfoU.h"

int main(int argc, char** argv) {
  TZylApplication app(argc, argv, QStringLiteral("ZylSysteemInfo"));
  sysinfo::TSysFacts facts =
      sysinfo::FactsOfThisSystem(QCoreApplication::applicationFilePath().toStdString());
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // In device pixels, as the graphics card is set, whatever Qt's scaling.
    const qreal ratio = screen->devicePixelRatio();
    facts.screenWidth = qRound(screen->size().width() * ratio);
    facts.screenHeight = qRound(screen->size().height() * ratio);
    facts.colourDepth = screen->depth();
  }
  TForm1 form(QCoreApplication::applicationDirPath().toStdString(), facts);
  if (!form.CheckProgramDir()) return 1;
  form.show();
  return app.exec();
}
