// The update-check moment: when the program asks for a new version, with the
// codes under which the settings store it and the captions shown.
#pragma once

#include <string>

enum TUpdateTime : int {
  utHandmatig = 0,
  utBijElkGebruik = 1,
  utElkeDag = 2,
  utElkeWeek = 3,
  utElkeMaand = 4,
};

// 1000..1004; another moment is a programming error.
int updateTime2Integer(TUpdateTime moment);
// The moment of a stored code; an unknown code gives utElkeWeek.
TUpdateTime Integer2UpdateTime(int code);
std::string UpdateTimeText(TUpdateTime moment);
bool IsUpdateTimeCode(int code);
