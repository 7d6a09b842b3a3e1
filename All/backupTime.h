// The backup moment: when the backup tool is started as the program closes,
// with the codes under which the settings store it and the captions shown.
#pragma once

#include <string>

enum TBackupTime : int {
  btHandmatig = 0,     // by hand only
  btNaElkGebruik = 1,  // after every use
  btElkeDag = 2,
  btElkeWeek = 3,
};

// 1000..1003; another moment is a programming error.
int backupTime2Integer(TBackupTime moment);
// The moment of a stored code; another code raises Exception.
TBackupTime Integer2BackupTime(int code);
std::string BackupTimeText(TBackupTime moment);
bool IsBackupTimeCode(int code);
