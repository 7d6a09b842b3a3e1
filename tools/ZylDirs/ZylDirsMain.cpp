// ZylDirs: shows and changes where Palentor keeps its files.
#include <QApplication>

#include "tools/ZylDirs/mainFormU.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZylDirs"));
  TmainForm form(QCoreApplication::applicationDirPath().toStdString());
  form.show();
  return app.exec();
}
