// The program's own close-down in a window's test: the main window made on
// the session and closed as the user closes it, which saves the open
// projects, its own settings and its grids' layouts and runs the session's
// close-down (every save, the tables closed). A new session started after it
// stands for the user's next start.
#pragma once

#include <gtest/gtest.h>

#include "DataAccess/zylSessionU.h"
#include "UI/main/mainFormU.h"

inline void CloseDownAsTheProgramDoes() {
  TMainForm main(ZylSession());
  main.close();
  EXPECT_TRUE(main.IsClosed());
  EXPECT_TRUE(ZylSession().ClosedDown());
}
