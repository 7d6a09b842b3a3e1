// ZylBackup: dated, verified zip archives of Palentor's data folders, by
// hand or with -auto when Palentor closes.
#include <QApplication>

#include "All/zylShell.h"
#include "platform/singleInstance.h"
#include "tools/ZylBackup/ZylBackupFormU.h"

int main(int argc, char** argv) {
  // Held from start to end: Palentor does not start meanwhile, and a second
  // backup tool ends at once without a word.
  platform::SingleInstanceBlock block(kBackupToolBlock);
  if (!block.Held()) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZylBackup"));
  const bool automatic = argc == 2 && std::string(argv[1]) == "-auto";
  TmainForm form(QCoreApplication::applicationDirPath().toStdString(), automatic);
  if (automatic)
    form.showMinimized();
  else
    form.show();
  const int status = app.exec();
  return automatic ? form.ExitCode() : status;
}
