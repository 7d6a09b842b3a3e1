#include "UI/main/core/prjMenuModelU.h"

#include <filesystem>

#include "All/zylFormat.h"
#include "classes/briefU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/projectU.h"
#include "platform/folderRights.h"

namespace {

// The previews (by form class id) whose letters of one class print
// different things: where their letters go and which calculation kind
// they print the lines of.
struct TVoorbeeldSoort {
  int voorbeeld;
  TCalcPlaats plaats;
  int calcSoort;
};
constexpr TVoorbeeldSoort kVoorbeeldSoorten[] = {
    {2013, TCalcPlaats::Materialen, 0},  // the quotation's articles
    {2020, TCalcPlaats::Uren, 0},        // the hours per line
    {2031, TCalcPlaats::Uren, 0},        // the hours' totals
    {2034, TCalcPlaats::Uren, 0},        // the hours per project part
    {2022, TCalcPlaats::Offertes, 1},    // the quick calculation's by hours
    {2023, TCalcPlaats::Offertes, 2},    // the quick calculation's per unit
    {2019, TCalcPlaats::Offertes, -1},   // the offer letter: the total alone
    {2032, TCalcPlaats::Offertes, -1},   // the acceptance: no calculation
    {2028, TCalcPlaats::Calculatie, 0},  // the work order with the full calculation's work
};

}  // namespace

TBriefSoort BriefSoortVan(TBrief& brief) {
  TBriefSoort s;
  s.toon = brief.IsVisible();
  s.calc = Is<TCalcBrief>(&brief);
  s.offerte = Is<TOfferteBrief>(&brief);
  s.meetstaat = Is<TMeetstaatBrief>(&brief);
  s.bon = Is<TbonBrief>(&brief);
  s.oplevering = Is<TOpleveringBon>(&brief);
  s.opleveringRegie = Is<TOpleveringBonRegiewerk>(&brief);
  s.verbruik = Is<TVerbruikProjectBrief>(&brief);
  s.verbruikExtern = Is<TverbruikProjectExternBrief>(&brief);
  s.factuur = Is<TFactuurBrief>(&brief);
  s.aanmaning = Is<TAanmaningBrief>(&brief);
  s.regieFactuur = Is<TRegieFactuurBrief>(&brief) || Is<TRegieFactuurUitgebreidBrief>(&brief);
  s.oudeFactuur = Is<TOfferteFactuurBriefOld>(&brief) || Is<TDeelFactuurBriefOLD>(&brief);
  s.weekstaat = Is<TWeekStaatBrief>(&brief);
  // Quotations and measurement statements print a full calculation's lines
  // unless their preview says otherwise.
  if (s.offerte) s.plaats = TCalcPlaats::Offertes;
  if (s.offerte || s.meetstaat) s.calcSoort = 0;
  for (const TVoorbeeldSoort& v : kVoorbeeldSoorten)
    if (v.voorbeeld == brief.GetViewerClassId()) {
      s.plaats = v.plaats;
      s.calcSoort = v.calcSoort;
    }
  return s;
}

TMenuEntry* TMenuEntry::Kind(const std::string& name) const {
  for (const auto& kind : kinderen)
    if (kind->caption == name) return kind.get();
  return nullptr;
}

TPrjMenuModel::TPrjMenuModel(TBriefClassifier classifier, bool invoerModus)
    : classifier_(std::move(classifier)), invoerModus_(invoerModus) {
  root_.caption = "Print";
}

namespace {

// The letters that print the invoice: the time-and-material letters for an
// invoice of such a project, else its own letter; none when the session has
// no letters to name.
bool IsEigenBrief(TFactuur& factuur, const TBrief& brief) {
  try {
    TProject* project = factuur.GetProjectOf();
    if (project == nullptr || !project->IsRegiewerk()) return factuur.GetBrief() == &brief;
    TIdList brieven;
    factuur.VulBriefList(brieven);
    return brieven.IndexOf(&brief) >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

TMenuEntry& NewEntry(TMenuEntry& parent, const std::string& caption) {
  parent.kinderen.push_back(std::make_unique<TMenuEntry>());
  parent.kinderen.back()->caption = caption;
  return *parent.kinderen.back();
}

}  // namespace

std::string BriefMenuCaption(TBrief& brief, bool invoerModus) {
  std::string caption = brief.GetMenuNaam();
  if (invoerModus) caption += Format(" (%d)", brief.GetID());
  return caption;
}

std::vector<TBrief*> ToonbareBrieven(const std::vector<TBrief*>& brieven,
                                     const std::vector<const TClassInfo*>& klassen,
                                     const std::vector<const TClassInfo*>& uitgezonderd) {
  auto van = [](TBrief* brief, const std::vector<const TClassInfo*>& lijst) {
    for (const TClassInfo* cls : lijst)
      if (brief->InheritsFrom(cls)) return true;
    return false;
  };
  std::vector<TBrief*> gevonden;
  for (TBrief* brief : brieven)
    if (brief->IsVisible() && van(brief, klassen) && !van(brief, uitgezonderd))
      gevonden.push_back(brief);
  return gevonden;
}

std::string DocumentMapVan(TBrief& brief, const std::string& overzichtenDir) {
  const std::string map = brief.GetDocumentFolder(overzichtenDir);
  std::error_code ec;
  if (std::filesystem::is_directory(map, ec)) return map;
  if (map.empty() || !platform::MakeFolders(map, ec)) return std::string();
  return map;
}

void TPrjMenuModel::Add(TMenuEntry& parent, TBrief* brief) {
  NewEntry(parent, BriefMenuCaption(*brief, invoerModus_)).brief = brief;
}

void TPrjMenuModel::Build(const std::vector<TBrief*>& brieven) {
  root_.kinderen.clear();
  TMenuEntry& calculatie = NewEntry(root_, "Calculatie");
  TMenuEntry& meetstaat = NewEntry(calculatie, "Meetstaat");
  TMenuEntry& offertes = NewEntry(calculatie, "Offertes");
  TMenuEntry& uren = NewEntry(calculatie, "Uren");
  TMenuEntry& materialen = NewEntry(calculatie, "Materialen");
  TMenuEntry& verbruik = NewEntry(root_, "Verbruik (intern)");
  TMenuEntry& extern_ = NewEntry(root_, "Uren (extern)");
  TMenuEntry& facturen = NewEntry(root_, "Facturen");
  TMenuEntry& bonnen = NewEntry(root_, "Bonnen");
  TMenuEntry& weekstaten = NewEntry(root_, "Weekstaten");
  weekstaten.weekstaten = true;
  TMenuEntry* const plaatsen[] = {&calculatie, &offertes, &uren, &materialen};  // by TCalcPlaats
  for (TBrief* brief : brieven) {
    const TBriefSoort soort = classifier_(*brief);
    if (soort.meetstaat && !soort.calc) {
      if (soort.toon) Add(meetstaat, brief);
    } else if (soort.calc) {
      // Every calculation letter, shown or not.
      Add(*plaatsen[static_cast<int>(soort.plaats)], brief);
    } else if (soort.verbruikExtern) {
      if (soort.toon) Add(extern_, brief);
    } else if (soort.verbruik) {
      if (soort.toon) Add(verbruik, brief);
    } else if (soort.factuur) {
      // The older invoice letters number and print the whole project; the
      // invoices window's "Maak factuur" runs them.
      if (!soort.oudeFactuur) Add(facturen, brief);
    } else if (soort.bon) {
      if (soort.toon) Add(bonnen, brief);
    } else if (soort.weekstaat) {
      if (weekstaten.brief == nullptr) weekstaten.brief = brief;
    }
  }
  project_ = nullptr;
  rij_ = nullptr;
  Evaluate(root_);
  root_.enabled = false;
}

void TPrjMenuModel::SetProject(TProject* project) {
  project_ = project;
  Evaluate(root_);
  root_.enabled = project_ != nullptr;
}

void TPrjMenuModel::SetRijObject(TObject* rij) {
  rij_ = rij;
  Evaluate(root_);
  root_.enabled = project_ != nullptr;
}

bool TPrjMenuModel::Evaluate(TMenuEntry& entry) {
  if (!entry.kinderen.empty()) {
    bool any = false;
    for (auto& kind : entry.kinderen)
      any = Evaluate(*kind) || any;
    entry.enabled = any;
  } else {
    entry.enabled = IsBriefEnabled(entry.brief);
  }
  return entry.enabled;
}

bool TPrjMenuModel::IsFactuurBriefEnabled(TBrief& brief, const TBriefSoort& soort) {
  if (auto* factuur = dynamic_cast<TFactuur*>(rij_)) {
    // A reminder is for an invoice the customer received.
    if (soort.aanmaning) return factuur->IsVerstuurd();
    return brief.GetID() == kIngebouwdeFactuurBrief || IsEigenBrief(*factuur, brief);
  }
  auto* project = dynamic_cast<TProject*>(rij_);
  if (project == nullptr || (project->GetProjectState() != 1 && project->GetProjectState() != 2))
    return false;
  TFactuurHandler* handler = project->GetFactuurHandler();
  for (int i = 0; i < handler->AantalFacturen(0); ++i)
    if (IsEigenBrief(*handler->GetFactuur(i), brief)) return true;
  return false;
}

bool TPrjMenuModel::IsBriefEnabled(TBrief* brief) {
  if (project_ == nullptr || brief == nullptr) return false;
  const TBriefSoort soort = classifier_(*brief);
  TProject& p = *project_;
  const int state = p.GetProjectState();
  const bool orderOfOpgeleverd = state == 1 || state == 2;
  if (soort.factuur) {
    if (!IsFactuurBriefEnabled(*brief, soort)) return false;
    // A time-and-material invoice is printed once the work is delivered.
    return !soort.regieFactuur || (state == 2 && p.IsRegiewerk());
  }
  if (p.IsRegiewerk()) {
    if (soort.calc || soort.offerte || soort.meetstaat ||
        (soort.oplevering && !soort.opleveringRegie))
      return false;
  } else if (soort.opleveringRegie) {
    return false;
  }
  // A letter that prints the lines of one calculation kind prints nothing
  // for another; a quotation is offered while no kind has been chosen.
  const int kind = p.GetCalcSoort();
  if (soort.calcSoort >= 0 && soort.calcSoort != kind &&
      !(kind == 3 && soort.plaats == TCalcPlaats::Offertes))
    return false;
  if (soort.bon || soort.verbruik) return orderOfOpgeleverd;
  return true;
}
