// ZylVerzend: a problem report for the maker's helpdesk, handed to the
// user's own mail program.
#include "UI/baseForms/programStartU.h"
#include "tools/ZylVerzend/ZylVerzendMainU.h"

int main(int argc, char** argv) {
  TZylApplication app(argc, argv, QStringLiteral("ZylVerzend"));
  TForm1 form(QCoreApplication::applicationDirPath().toStdString());
  if (!form.CheckSetup()) return 1;
  form.show();
  return app.exec();
}
