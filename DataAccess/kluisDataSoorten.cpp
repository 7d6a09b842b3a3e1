// The user's own wood weights and glosses: this data layer has no rows for
// them, so storing one is a programming error of the caller.
#include <string>

#include "All/zylBase.h"
#include "DataAccess/kluisData.h"

namespace {

[[noreturn]] void NietGeboden(const char* operation) {
  ZylAssertFailed("false", std::string(operation) + " wordt niet geboden door deze datalaag",
                  __FILE__, __LINE__);
}

}  // namespace

void TKluisData::SaveNewHoutzwaarte(Thoutzwaarte&) { NietGeboden("SaveNewHoutzwaarte"); }
void TKluisData::UpdateHoutzwaarte(Thoutzwaarte&) { NietGeboden("UpdateHoutzwaarte"); }
void TKluisData::SaveNewGlans(TGlans&) { NietGeboden("SaveNewGlans"); }
void TKluisData::UpdateGlans(TGlans&) { NietGeboden("UpdateGlans"); }
