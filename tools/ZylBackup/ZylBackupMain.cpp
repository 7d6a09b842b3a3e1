// ZylBackup: dated, verified zip archives of Palentor's data folders, by
// hand or with -auto when Palentor closes.
#include "UI/baseForms/programStartU.h"
#include "tools/ZylBackup/ZylBackupFormU.h"

int main(int argc, char** argv) {
  TZylApplication app(argc, argv, QStringLiteral("ZylBackup"));
  return RunZylBackup(std::vector<std::string>(argv + 1, argv + argc));
}
