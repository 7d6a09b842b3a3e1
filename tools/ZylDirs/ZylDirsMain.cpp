// ZylDirs: shows and changes where Palentor keeps its files.
#include "UI/baseForms/programStartU.h"
#include "tools/ZylDirs/mainFormU.h"

int main(int argc, char** argv) {
  TZylApplication app(argc, argv, QStringLiteral("ZylDirs"));
  TmainForm form(QCoreApplication::applicationDirPath().toStdString());
  form.show();
  return app.exec();
}
