// The making of an invoice with the older letters' running number.
#include "DataAccess/oudeFactuurUitgifteU.h"

#include "All/zylDates.h"
#include "DataAccess/projectSlotU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurNummeringU.h"
#include "classes/oudeFacturenU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"

namespace {
// After the lock's own message, which says why and what to do.
constexpr const char* kGeenFactuur = "Er wordt nu geen factuur voor dit project gemaakt.";
}  // namespace

TOudeFactuurUitgifte::TOudeFactuurUitgifte(TProjectSloten* sloten, TProject& project)
    : project_(project), slot_(std::make_unique<TProjectBewerking>(sloten, project)) {
  // Another workstation may have printed one since they were read here.
  if (!Geweigerd()) project_.GetFactuurHandler()->VergeetOudeFacturen();
}

TOudeFactuurUitgifte::~TOudeFactuurUitgifte() {
  if (!uitgegeven_ || bewaard_) return;
  try {
    NeemTerug();
  } catch (const std::exception& e) {
    ShowPlainMessage(ErrorMessageText(e));
  }
}

bool TOudeFactuurUitgifte::Geweigerd() const {
  return slot_->AlleenLezen();
}

std::string TOudeFactuurUitgifte::Melding() const {
  return Geweigerd() ? slot_->Melding() + std::string(LineBreak) + kGeenFactuur : std::string();
}

int TOudeFactuurUitgifte::GeefUit(int modus, const std::string& prefix) {
  ZYL_ASSERT(!Geweigerd() && !bewaard_, "een oud factuurnummer uitgegeven zonder het project");
  nummer_ = FactuurNummering::GeefOudNummerUit(modus, prefix);
  uitgegeven_ = true;
  return nummer_;
}

bool TOudeFactuurUitgifte::NeemTerug() {
  if (!uitgegeven_ || bewaard_ || !FactuurNummering::NeemOudNummerTerug(nummer_)) return false;
  uitgegeven_ = false;
  return true;
}

void TOudeFactuurUitgifte::Houd() {
  ZYL_ASSERT(uitgegeven_ && !bewaard_, "een oude factuur bewaard zonder uitgegeven nummer");
  bewaard_ = true;
}

void TOudeFactuurUitgifte::Bewaar(const std::string& soort, TMoney bedrag, TMoney btw) {
  ZYL_ASSERT(uitgegeven_ && !bewaard_, "een oude factuur bewaard zonder uitgegeven nummer");
  auto factuur = std::make_unique<TOudeFactuur>();
  factuur->nummer = nummer_;
  factuur->soort = soort;
  factuur->bedrag = bedrag;
  factuur->btw = btw;
  factuur->datum = Today();
  // Kept only once the project's file holds it: a number that could not be
  // written down is still this making's to keep or to give back.
  project_.GetFactuurHandler()->VoegOudeFactuurToe(std::move(factuur));
  bewaard_ = true;
}

std::unique_ptr<TOudeFactuurUitgifte> MaakOudeFactuur(TProjectSloten* sloten, TProject& project) {
  auto uitgifte = std::make_unique<TOudeFactuurUitgifte>(sloten, project);
  if (!uitgifte->Geweigerd()) return uitgifte;
  ShowMessageBeep(uitgifte->Melding());
  return nullptr;
}
