/*
 * Holds the rules for editing systems and their operations apart from the dialogs, which pass in
 * values and callbacks. Checks answer with message texts, where empty means accepted, and leave
 * showing them to the caller. TPrikbord keeps its own copies of operations; DropLijst copies them
 * again for a target system, and VoegDropToe takes that list over and adds it. Deleting works in
 * two steps, a plan of indices and then the row to select.
 */
#include "UI/systemen/core/systeemRegelsU.h"

#include <algorithm>
#include <cctype>

#include "All/invoerU.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/systeemU.h"
#include "classes/veldRegels.h"

TCodeBestaat CodeBestaatIn(TSessionRecords& session) {
  // The returned function holds the session by reference and must not outlive it. Codes are
  // trimmed and put in upper case before the search, so " ab1 " finds "AB1".
  return [&session](const std::string& code) {
    return session.FindSysteemByCode(TrimUpper(code)) != nullptr;
  };
}

std::string CodeZonderBlanco(const std::string& code) {
  std::string t = RemoveSpaces(code);
  for (char& c : t)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

int CaretNaOpschonen(int caret, const std::string& opgeschoond) {
  // With the caret at 5 and a cleaned code "AB1" the result is 3, the end of the text.
  return std::clamp(caret, 0, static_cast<int>(opgeschoond.size()));
}

std::vector<std::string> NieuwSysteemFouten(const std::string& prefix, const std::string& code,
                                            const std::string& omschrijving,
                                            const TCodeBestaat& bestaat, int lengte) {
  // Collects all the messages at once instead of stopping at the first. The double check uses
  // prefix and code together: prefix "X" with code "12" looks for "X12".
  std::vector<std::string> fouten;
  if (code.empty()) fouten.push_back("U moet eerst een systeemcode invullen");
  if (std::string melding = CheckCodeVeld(code, lengte); !melding.empty())
    fouten.push_back(melding);
  if (TrimText(omschrijving).empty()) fouten.push_back("U moet eerst de omschrijving invullen");
  if (!code.empty() && bestaat(prefix + code))
    fouten.push_back(Format("Systeem met code '%s' bestaat al", prefix + code));
  return fouten;
}

// Unlike the check for a new system this one stops at the first fault. Length and existence are
// tested on the trimmed upper-case code.
std::string KopieSysteemFout(const std::string& code, const TCodeBestaat& bestaat, int lengte) {
  std::string melding;
  if (!TSysteem::CheckCode(code, melding)) return melding;
  const std::string t = TrimUpper(code);
  if (t.empty()) return "De code voor het systeem mag niet leeg zijn";
  if (melding = CheckCodeVeld(t, lengte); !melding.empty()) return melding;
  if (bestaat(t)) return Format("Er is al een systeem met code %s", t);
  return "";
}

bool EditCodeBestaatAl(const std::string& code, const std::string& startCode,
                       const TCodeBestaat& bestaat) {
  const std::string t = TrimUpper(code);
  // A system keeping its own code is no double, so bestaat is not asked then. startCode is
  // compared as it stands and must already be trimmed and in upper case.
  return t != startCode && bestaat(t);
}

bool MagSysteemWijzigen(const TSysteem& systeem) {
  return systeem.GetOrigin() == OriginGebruiker || IsInvoerModus();
}

bool MagSysteemBewerkingWeg(const TSysteemBewerking& bewerking) {
  return bewerking.GetOrigin() == OriginGebruiker || IsInvoerModus();
}

std::vector<std::string> SysteemBeschermdRegels() {
  return {"Een standaard systeem mag niet gewijzigd of gewist worden",
          "Maak zonodig een kopie en werk daar mee verder."};
}

void ToonSysteemBeschermd() {
  ShowMessageBeep(JoinLines(SysteemBeschermdRegels()));
}

// ---- TPrikbord ----

void TPrikbord::Vul(const std::vector<TSysteemBewerking*>& bewerkingen) {
  // The board is emptied before the copying, so the operations passed in must not be the board's
  // own items.
  items_.clear();
  for (TSysteemBewerking* b : bewerkingen)
    items_.emplace_back(static_cast<TSysteemBewerking*>(b->Clone().release()));
}

void TPrikbord::VergeetSysteem(const TSysteem* systeem) {
  // Call this before a system is destroyed, or the copies would keep a pointer to an owner that is
  // gone.
  for (auto& b : items_)
    if (b->GetOwner() == systeem) b->ClearOwner();
}

std::string TPrikbord::HintTekst() const {
  std::vector<std::string> namen;
  // An operation without a name source still gives an empty line, so the lines match the items one
  // to one.
  for (const auto& b : items_)
    namen.push_back(b->GetBewerking() != nullptr ? b->GetBewerking()->GetName() : "");
  return JoinLines(namen);
}

TSysteemBewerkingen TPrikbord::DropLijst(TSysteem& doel) const {
  TSysteemBewerkingen lijst;
  for (const auto& item : items_) {
    auto kopie = std::unique_ptr<TSysteemBewerking>(
        static_cast<TSysteemBewerking*>(item->Clone().release()));
    // Copies go out and the originals stay, so the same board can be dropped again on another
    // system.
    kopie->SetOwnerUnchecked(&doel);
    lijst.push_back(std::move(kopie));
  }
  return lijst;
}

// ---- Drops ----

TDropUitkomst VoegDropToe(TSysteem& doel, TSysteemBewerkingen dropLijst,
                          const TVraagDubbelen& vraag, std::string& rapport) {
  // Doubles of the system's own operations wait for the user's word.
  TSysteemBewerkingen apart, rest;
  // Ticked doubles join behind the rest: from A, B, C with B already in the system, rest starts as
  // A, C and becomes A, C, B.
  for (auto& b : dropLijst)
    (doel.ContainsBewerking(b->GetBewerking()) ? apart : rest).push_back(std::move(b));
  if (!apart.empty()) {
    std::vector<std::string> namen;
    for (const auto& b : apart)
      namen.push_back(b->GetBewerking()->GetName());
    std::vector<bool> vinkjes(apart.size(), true);
    // Nothing has been added yet, so breaking off leaves the target system unchanged.
    if (!vraag(namen, vinkjes)) return TDropUitkomst::Afgebroken;
    for (size_t i = 0; i < apart.size(); ++i)
      if (vinkjes[i]) rest.push_back(std::move(apart[i]));
  }
  dropLijst = std::move(rest);

  bool verkeerd = false;
  for (const auto& b : dropLijst) {
    const Tondergrond* eigen = b->GetBewerking()->GetOndergrond();
    if (eigen == doel.GetOndergrond()) continue;
    verkeerd = true;
    rapport = Format("Bewerking %s van het prikbord heeft de verkeerde ondergrond: %s.",
                     b->GetBewerking()->GetName(), eigen != nullptr ? eigen->GetName() : "") +
              std::string(LineBreak) +
              Format("Het (doel)systeem %s heeft ondergrond %s", doel.GetCode(),
                     doel.GetOndergrond() != nullptr ? doel.GetOndergrond()->GetName() : "");
  }
  // The whole list is checked before the first addition: one wrong ondergrond refuses the entire
  // drop, not just that operation.
  if (verkeerd) return TDropUitkomst::VerkeerdeOndergrond;
  // In the order of the list they came from, as "Kies" in the chooser adds them.
  for (auto& b : dropLijst)
    doel.AddSysteemBewerking(b.release(), true);
  return TDropUitkomst::Toegevoegd;
}

// ---- Delete and move ----

TVerwijderPlan PlanVerwijderen(const std::vector<int>& geselecteerd,
                               const std::function<bool(int index)>& magWeg) {
  TVerwijderPlan plan;
  // Walks from the back, so with an ascending selection the indices come out descending and each
  // deletion leaves the remaining ones valid. It stops at the first protected row: 1, 3, 5 with 3
  // protected plans only 5.
  for (auto it = geselecteerd.rbegin(); it != geselecteerd.rend(); ++it) {
    if (!magWeg(*it)) {
      plan.beschermd = true;
      break;
    }
    plan.weg.push_back(*it);
  }
  return plan;
}

int SelectieNaVerwijderen(const std::vector<int>& geselecteerd, int nieuwAantal) {
  if (geselecteerd.empty() || nieuwAantal <= 0) return -1;
  // With rows 3 and 4 of five deleted, three remain and min(3, 2) selects row 2, the new last one;
  // -1 means no selection.
  return std::min(geselecteerd.front(), nieuwAantal - 1);
}

std::string VerplaatsFout(int aantalGeselecteerd) {
  if (aantalGeselecteerd <= 0) return "Selecteer minimaal één bewerking";
  if (aantalGeselecteerd > 1) return "Verplaatsen kan alleen maar met één bewerking";
  return "";
}

bool VerplaatsSysteemBewerking(TSysteem& systeem, int van, int naar) {
  const int n = systeem.SysteemBewerkingCount();
  // Also false when both positions are equal, so true means that the order really changed.
  if (van == naar || van < 0 || naar < 0 || van >= n || naar >= n) return false;
  systeem.MoveChild(0, van, naar);
  systeem.RenumberChildGroup(0);
  return true;
}

void SlaSystemenOp(TSessionRecords& session) {
  for (int i = 0; i < session.SysteemCount(); ++i) {
    TSysteem* s = session.GetSysteem(i);
    // A system whose operations are loaded is updated even if it reports no need for saving
    // itself, and so is one with ID -1.
    if (s->NeedsSaving() || s->IsBewerkingenGeladen() || s->GetID() == -1) s->update();
  }
}
