#include "UI/main/core/prjMenuModelU.h"

#include <filesystem>

#include "All/zylFormat.h"
#include "classes/briefU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/projectU.h"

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
  s.weekstaat = Is<TWeekStaatBrief>(&brief);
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

// The invoice's own letter; none when the session has no letters to name.
TIDObject* EigenBrief(TFactuur& factuur) {
  try {
    return factuur.GetBrief();
  } catch (const std::exception&) {
    return nullptr;
  }
}

TMenuEntry& NewEntry(TMenuEntry& parent, const std::string& caption) {
  parent.kinderen.push_back(std::make_unique<TMenuEntry>());
  parent.kinderen.back()->caption = caption;
  return *parent.kinderen.back();
}

// The calculation letters by id: where each goes below "Calculatie".
const char* CalcPlaats(int id, bool offerte) {
  if (id == 325) return "Materialen";
  if (id == 326 || id == 335) return "Uren";
  if (offerte || id == 324 || id == 336) return "Offertes";
  return nullptr;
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
  if (map.empty() || !std::filesystem::create_directories(map, ec) || ec) return std::string();
  return map;
}

void TPrjMenuModel::Add(TMenuEntry& parent, TBrief* brief) {
  NewEntry(parent, BriefMenuCaption(*brief, invoerModus_)).brief = brief;
}

void TPrjMenuModel::Build(const std::vector<TBrief*>& brieven) {
  root_.kinderen.clear();
  TMenuEntry& calculatie = NewEntry(root_, "Calculatie");
  TMenuEntry& meetstaat = NewEntry(calculatie, "Meetstaat");
  NewEntry(calculatie, "Offertes");
  NewEntry(calculatie, "Uren");
  NewEntry(calculatie, "Materialen");
  TMenuEntry& verbruik = NewEntry(root_, "Verbruik (intern)");
  TMenuEntry& extern_ = NewEntry(root_, "Uren (extern)");
  TMenuEntry& facturen = NewEntry(root_, "Facturen");
  TMenuEntry& bonnen = NewEntry(root_, "Bonnen");
  TMenuEntry& weekstaten = NewEntry(root_, "Weekstaten");
  weekstaten.weekstaten = true;
  for (TBrief* brief : brieven) {
    const TBriefSoort soort = classifier_(*brief);
    const int id = brief->GetID();
    if (soort.meetstaat && !soort.calc) {
      if (soort.toon) Add(meetstaat, brief);
    } else if (soort.calc) {
      // Every calculation letter, shown or not, by its id.
      const char* plaats = CalcPlaats(id, soort.offerte);
      Add(plaats != nullptr ? *calculatie.Kind(plaats) : calculatie, brief);
    } else if (soort.verbruikExtern) {
      if (soort.toon) Add(extern_, brief);
    } else if (soort.verbruik) {
      if (soort.toon) Add(verbruik, brief);
    } else if (soort.factuur) {
      if (id == 304 || id == 305 || id == kIngebouwdeFactuurBrief) Add(facturen, brief);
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
  if (auto* factuur = dynamic_cast<TFactuur*>(rij_))
    return brief.GetID() == kIngebouwdeFactuurBrief || soort.aanmaning ||
           EigenBrief(*factuur) == &brief;
  auto* project = dynamic_cast<TProject*>(rij_);
  if (project == nullptr || (project->GetProjectState() != 1 && project->GetProjectState() != 2))
    return false;
  TFactuurHandler* handler = project->GetFactuurHandler();
  for (int i = 0; i < handler->AantalFacturen(0); ++i)
    if (EigenBrief(*handler->GetFactuur(i)) == &brief) return true;
  return false;
}

bool TPrjMenuModel::IsBriefEnabled(TBrief* brief) {
  if (project_ == nullptr || brief == nullptr) return false;
  const TBriefSoort soort = classifier_(*brief);
  if (soort.factuur) return IsFactuurBriefEnabled(*brief, soort);
  TProject& p = *project_;
  const int id = brief->GetID();
  const int state = p.GetProjectState();
  const int kind = p.GetCalcSoort();
  const bool orderOfOpgeleverd = state == 1 || state == 2;
  switch (id) {
    case 200:
    case 319:
    case 325:
    case 326:
    case 335:
      if (kind != 0) return false;
      break;
    case 302:
    case 331:
      if (!(state == 2 && p.IsRegiewerk())) return false;
      break;
    case 336:
      return true;
    case 320:
      if (state != 2) return false;
      break;
    default:
      break;
  }
  if (p.IsRegiewerk()) {
    if (soort.calc || soort.offerte || soort.meetstaat ||
        (soort.oplevering && !soort.opleveringRegie))
      return false;
  } else if (soort.opleveringRegie) {
    return false;
  }
  if (soort.bon) {
    if (!orderOfOpgeleverd) return false;
    if (id == 309 && !p.IsRegiewerk()) return false;
    if (id == 332 && kind != 0) return false;
  }
  if (soort.offerte) {
    if (kind == 1) return id == 327 || id == 324;
    if (kind == 2) return id == 328 || id == 324;
    if (kind == 0) return id != 327 && id != 328;
  }
  if (id == 338 || soort.verbruik) return orderOfOpgeleverd;
  if (soort.meetstaat) return kind == 0;
  return true;
}
