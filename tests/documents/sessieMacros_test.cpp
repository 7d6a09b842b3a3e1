// The session's macro handler: registered while the session starts, reading
// the session's own objects, with the company logo asked for before the data
// layer opened loaded when a letter waits for it, and freed with the session.
#include <gtest/gtest.h>

#include "DataAccess/sessionInstallFixture.h"
#include "documents/macroHandlerU.h"
#include "documents/sessieMacrosU.h"

namespace {

TEST_F(TSessionInstallTest, TheStartUpRegistersTheMacrosOnTheSessionsObjects) {
  EXPECT_EQ(SessionMacroHandler(), nullptr);
  TZylSession& s = Create();
  s.LoadZylSoftware();
  s.Initialize();
  TMacrohandler* h = SessionMacroHandler();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->IsRegistered());
  EXPECT_EQ(h->GetMacroText("Zyl-software"), "Palentor");
  EXPECT_EQ(h->FindMacro("licNaam")->GetBron(), &s.GetLicentieHouder());
  // The demo has no logo: the wait ends with the loader's answer, not the
  // time-out.
  Tlogo* logo = h->GetLogoMacro()->GetLogo();
  logo->SetTimeout(std::chrono::seconds(20));
  EXPECT_EQ(logo->GetGraphic(), nullptr);
  EXPECT_TRUE(logo->IsGeladen());
  FreeSession();
  EXPECT_EQ(SessionMacroHandler(), nullptr);
}

}  // namespace
