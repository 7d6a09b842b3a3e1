/*
 * Lists the calculation tree as grid rows and carries out the structural edits on it: copying,
 * dragging, inserting and deleting. Surcharges are rows too, but they come from the project's
 * surcharge handler instead of the tree, so most functions first tell a surcharge from a tree
 * element. Copying clones an element, strips the clone by the option bits, hands it to its new
 * owner and copies the surcharges last. A drop changes the model only after AccepteerDrop has
 * agreed to it.
 */
#include "classes/calcEditor/calcBoom.h"

#include <memory>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/calcU.h"
#include "classes/copyDataU.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectdeelU.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"

namespace {

// Appends behind whatever is already in the list, so the caller must push the element's own row
// first to get its surcharges right below it.
void VoegToeslagenToe(TBaseCalc& calc, TCalcElt* element, std::vector<TCalcElt*>& rijen) {
  TToeslagList toeslagen;
  calc.ProjectToeslagenHandler().GetToeslagenVoor(element, toeslagen);
  for (TToeslag* t : toeslagen)
    rijen.push_back(t);
}

// Null when the session has no catalogue role. KopieerElement then leaves the surcharges out but
// still makes the copy.
TCopyData* SessieKopieData() {
  return gSessionRoles.catalogue != nullptr ? gSessionRoles.catalogue->GetCopyData() : nullptr;
}

// Takes the first operation until none is left, so no index goes stale while the list shrinks. The
// loop ends only because each removal lowers BewerkingCount.
void VerwijderBewerkingenGroep1(TProjectDeelRegel& regel) {
  while (regel.BewerkingCount() > 0)
    regel.RemoveBewerking(regel.GetBewerking(0), false);
}

// What a copied line keeps of its measurements and operations.
void BeperkRegel(TProjectDeelRegel& regel, int opties, bool alleBewerkingen) {
  // The clone starts complete and a missing bit takes something away. With opties = 8
  // (koMeetstaat) the measurements stay, and 8 & 16 = 0 removes operations.
  if ((opties & koMeetstaat) == 0) regel.RemoveAllConcrBouwdelen(false);
  if ((opties & koBewerkingen) == 0) {
    if (alleBewerkingen)
      regel.RemoveAllBewerkingen(false);
    else
      VerwijderBewerkingenGroep1(regel);
  }
}

// With regelsAltijd the lines stay whatever koProjectdeelRegel says; that is the case for a
// project part copied by itself. Inside a copied main part the bit decides: opties = 2 gives 2 & 4
// = 0, so the part is emptied and there are no lines left to trim.
void BeperkProjectdeel(TBaseProjectDeel& deel, int opties, bool regelsAltijd) {
  if (!regelsAltijd && (opties & koProjectdeelRegel) == 0) {
    deel.RemoveAllRegels();
    return;
  }
  // Elements that are not a TProjectDeelRegel are kept whole, as the options have no meaning for
  // them here.
  for (int i = 0; i < deel.RegelCount(); ++i)
    if (auto* regel = dynamic_cast<TProjectDeelRegel*>(deel.GetRegelElt(i)))
      BeperkRegel(*regel, opties, !regelsAltijd);
}

// Clones and hands the result over as T. The type is checked while the first pointer still owns
// the clone; ownership moves only after that, so at no point do two pointers own it.
template <class T>
std::unique_ptr<T> KloonVan(const TCalcElt& element) {
  std::unique_ptr<TIDObject> clone = element.Clone();
  auto* typed = dynamic_cast<T*>(clone.get());
  ZYL_ASSERT(typed != nullptr, "UI/calcFormU: kopie van " + element.ClassName());
  clone.release();
  return std::unique_ptr<T>(typed);
}

}  // namespace

std::vector<TCalcElt*> CalcRijen(TBaseCalc& calc) {
  std::vector<TCalcElt*> rijen;
  // Only a size hint; the list grows by itself when there are more rows.
  rijen.reserve(static_cast<size_t>(calc.ElementCount()));
  // The calculation is always row 0, so the list is never empty.
  rijen.push_back(&calc);
  VoegToeslagenToe(calc, &calc, rijen);
  for (int h = 0; h < calc.HoofdProjectdeelCount(); ++h) {
    THoofdProjectdeel* hoofd = calc.GetHoofdProjectdeel(h);
    rijen.push_back(hoofd);
    VoegToeslagenToe(calc, hoofd, rijen);
    for (int d = 0; d < hoofd->ProjectdeelCount(); ++d) {
      TBaseProjectDeel* deel = hoofd->GetProjectdeel(d);
      rijen.push_back(deel);
      VoegToeslagenToe(calc, deel, rijen);
      for (int r = 0; r < deel->RegelCount(); ++r) {
        TCalcElt* regel = deel->GetRegelElt(r);
        rijen.push_back(regel);
        VoegToeslagenToe(calc, regel, rijen);
      }
    }
  }
  return rijen;
}

// ---- Copying ----

const char* KopieOptieNaam(int i) {
  // The order must follow the bits of TKopieOptie: name i belongs to value 1 << i. For i = 3 that
  // is "Meetstaat" and koMeetstaat = 8.
  static const char* const namen[KopieOptieCount] = {
      "Hoofdprojectdeel", "Projectdeel", "ProjectdeelRegel",
      "Meetstaat",        "Bewerkingen", "Toeslagen op project(delen)"};
  return i >= 0 && i < KopieOptieCount ? namen[i] : "";
}

int KopieOpties(TCalcElt* element) {
  if (element == nullptr) return 0;
  // 63 is the sum of the six option bits (1+2+4+8+16+32), so other content flags are dropped: 71 &
  // 63 = 7.
  return createPrjDeelWrapper(element)->GetInhoudBits() & 63;
}

std::vector<TCalcElt*> KopieDoelen(TBaseCalc& calc, TCalcElt* element) {
  TPrjCompList lijst;
  calc.CollectOwnerClassElements(element, lijst);
  std::vector<TCalcElt*> doelen;
  for (TPrjComp* comp : lijst)
    if (auto* elt = dynamic_cast<TCalcElt*>(comp)) doelen.push_back(elt);
  return doelen;
}

// Each branch holds the clone in a unique_ptr until the new owner takes it with release(). The
// plain pointer to answer must be taken before that, since the unique_ptr is empty afterwards. The
// target is not used for a main part.
TCalcElt* KopieerElement(TBaseCalc& calc, TCalcElt* element, int opties, TCalcElt* doel) {
  TCalcElt* kopie = nullptr;
  if (auto* regel = dynamic_cast<TProjectDeelRegel*>(element)) {
    auto* deel = dynamic_cast<TBaseProjectDeel*>(doel);
    // Stays -1 when the target is the part itself. A target line supplies both its part and its
    // own index as the place for the copy.
    int index = -1;
    if (deel == nullptr && doel != nullptr) {
      deel = doel->GetProjectdeel();
      index = deel != nullptr ? deel->IndexOfRegel(doel) : -1;
    }
    ZYL_ASSERT(deel != nullptr, "UI/calcFormU: geen projectdeel om de regel in te kopiëren");
    auto clone = KloonVan<TProjectDeelRegel>(*regel);
    BeperkRegel(*clone, opties, true);
    kopie = clone.get();
    deel->AddRegel(clone.release(), index, true);
  } else if (auto* prjdeel = dynamic_cast<Tprojectdeel*>(element)) {
    auto* hoofd = dynamic_cast<THoofdProjectdeel*>(doel);
    ZYL_ASSERT(hoofd != nullptr,
               "UI/calcFormU: geen hoofdprojectdeel om het projectdeel in te kopiëren");
    auto clone = KloonVan<Tprojectdeel>(*prjdeel);
    // The chosen part's lines stay; the options only trim their contents.
    BeperkProjectdeel(*clone, opties, true);
    kopie = clone.get();
    hoofd->AddProjectdeel(clone.release(), true);
  } else if (auto* hoofd = dynamic_cast<THoofdProjectdeel*>(element)) {
    auto clone = KloonVan<THoofdProjectdeel>(*hoofd);
    // The cloned children are thrown away and rebuilt one by one from the original, so that
    // koProjectdeel decides whether there are parts and each part is trimmed before it is added.
    clone->RemoveAllChildren(false);
    // Records which clone stands for this main part, in the same copy data that CopyToeslagen
    // receives below.
    if (TCopyData* copyData = SessieKopieData()) copyData->AddKopie(hoofd, clone.get());
    if ((opties & koProjectdeel) != 0) {
      for (int i = 0; i < hoofd->ProjectdeelCount(); ++i) {
        auto deel = KloonVan<TBaseProjectDeel>(*hoofd->GetProjectdeel(i));
        BeperkProjectdeel(*deel, opties, false);
        clone->AddProjectdeel(deel.release(), true);
      }
    }
    kopie = clone.get();
    calc.AddHoofdProjectdeel(clone.release(), true);
  } else {
    ZYL_ASSERT(false, "UI/baseForms/baseCalcFormU: kopiëren van " +
                          (element ? element->ClassName() : std::string("niets")));
  }
  // Runs last, when the copy already has its place in the calculation.
  if (kopie != nullptr && (opties & koToeslagen) != 0)
    if (TCopyData* copyData = SessieKopieData())
      calc.ProjectToeslagenHandler().CopyToeslagen(element, *copyData);
  return kopie;
}

// ---- Drag and drop ----

TCalcElt* SleepDoel(TCalcElt* rijElement) {
  // The answer can be null when a surcharge has no target, which is why the drop functions test
  // it.
  if (auto* toeslag = dynamic_cast<TToeslag*>(rijElement)) return toeslag->GetDoel();
  return rijElement;
}

// Decides without changing anything. The row is first resolved through SleepDoel, so dropping on a
// surcharge row counts as dropping on what that surcharge is aimed at.
bool AccepteerDrop(TCalcElt* gesleept, TCalcElt* rijElement) {
  if (gesleept == nullptr || rijElement == nullptr) return false;
  if (Is<TToeslag>(gesleept)) {
    TCalcElt* doel = SleepDoel(rijElement);
    // A surcharge can be aimed at anything but a line.
    return doel != nullptr && !Is<TBaseProjectdeelRegel>(doel);
  }
  TCalcElt* t = SleepDoel(rijElement);
  // Compared after resolving, so an element is also refused on the row of a surcharge aimed at
  // itself.
  if (t == nullptr || t == gesleept) return false;
  // Dropping on the line's own part is refused, but another line in that part is accepted: that is
  // how lines are reordered.
  if (Is<TBaseProjectdeelRegel>(gesleept))
    return t->GetProjectdeel() != nullptr && t != gesleept->GetProjectdeel();
  // A project part goes to another main part or onto another project part that lies in one; lines
  // are no target for it.
  if (Is<TBaseProjectDeel>(gesleept)) {
    if (Is<THoofdProjectdeel>(t)) return t != gesleept->GetHoofdProjectdeel();
    return Is<TBaseProjectDeel>(t) && t->GetHoofdProjectdeel() != nullptr;
  }
  // Refuses rows that lie inside the dragged main part itself.
  if (Is<THoofdProjectdeel>(gesleept)) return t->GetHoofdProjectdeel() != gesleept;
  return false;
}

bool VoerDropUit(TBaseCalc& calc, TCalcElt* gesleept, TCalcElt* rijElement) {
  // The own-row test is needed beside AccepteerDrop: a surcharge's own row resolves to its target,
  // which AccepteerDrop may well accept. Once past this line the resolved target is known not to
  // be null.
  if (gesleept == nullptr || gesleept == rijElement || !AccepteerDrop(gesleept, rijElement))
    return false;
  if (auto* toeslag = dynamic_cast<TToeslag*>(gesleept)) {
    TCalcElt* doel = SleepDoel(rijElement);
    if (doel == nullptr) return false;
    toeslag->SetDoel(doel);
    return true;
  }
  TCalcElt* t = SleepDoel(rijElement);
  if (auto* hoofd = dynamic_cast<THoofdProjectdeel*>(gesleept)) {
    // Onto another main part: to its place. Onto anything else: to the place
    // of the main part the row lies in; the calculation row sends it first.
    THoofdProjectdeel* naar = t->GetHoofdProjectdeel();
    const int van = calc.IndexOfHoofdProjectdeel(hoofd);
    const int positie = naar != nullptr ? calc.IndexOfHoofdProjectdeel(naar) : 0;
    // A negative index means the main part is not in this calculation; nothing is moved then.
    // Otherwise dragging the third main part to a row in the first calls the move with 2 and 0.
    if (van < 0 || positie < 0) return false;
    calc.MoveHoofdProjectdeel(van, positie);
    return true;
  }
  // Within one part only the order changes. Moves to another owner go through MovePrjComp below.
  if (Is<TBaseProjectdeelRegel>(gesleept) && Is<TBaseProjectdeelRegel>(t) &&
      t->GetProjectdeel() == gesleept->GetProjectdeel()) {
    TBaseProjectDeel* deel = gesleept->GetProjectdeel();
    deel->MoveRegel(deel->IndexOfRegel(gesleept), deel->IndexOfRegel(t));
    return true;
  }
  MovePrjComp(gesleept, t);
  return true;
}

// ---- New elements ----

THoofdProjectdeel* NieuwHoofdprojectdeel(TBaseCalc& calc, TCalcElt* huidig) {
  THoofdProjectdeel* hoofd = huidig != nullptr ? huidig->GetHoofdProjectdeel() : nullptr;
  // With the current main part at index 1 the new one gets position 2; the others behind it shift
  // up.
  const int positie =
      hoofd != nullptr ? calc.IndexOfHoofdProjectdeel(hoofd) + 1 : calc.HoofdProjectdeelCount();
  auto* nieuw = new THoofdProjectdeel(-1, true);
  nieuw->SetName("Hoofdprojectdeel?");
  calc.InsertHoofdProjectdeel(nieuw, positie, true);
  return nieuw;
}

TBaseProjectDeel* NieuwProjectdeel(TBaseCalc& calc, TCalcElt* huidig) {
  // A surcharge row is refused here, not resolved to its target as it is while dragging.
  if (huidig == nullptr || Is<TToeslag>(huidig)) return nullptr;
  THoofdProjectdeel* hoofd = huidig->GetHoofdProjectdeel();
  if (hoofd == nullptr) return nullptr;
  TBaseProjectDeel* deel = huidig->GetProjectdeel();
  // On the second project part (index 1) the new one gets position 2. A row without a project part
  // gives 0.
  const int positie = deel != nullptr ? hoofd->IndexOfChild(0, deel) + 1 : 0;
  TBaseProjectDeel* nieuw = calc.CreateProjectdeel();
  nieuw->SetName("Projectdeel?");
  hoofd->InsertProjectdeel(nieuw, positie, true);
  return nieuw;
}

THoofdProjectdeel* VulStandaardHuis(TBaseCalc& calc) {
  struct TDeel {
    const char* naam;
    std::vector<int> bouwdelen;
  };
  // Per project part its name and the catalogue ids of the building parts, in line order.
  static const TDeel delen[] = {
      {"Voorgevel", {7, 30, 54, 91, 101}},
      {"Achtergevel", {7, 30, 49, 91, 101}},
      {"Linker zijgevel", {7, 30, 54, 101}},
      {"Rechter zijgevel", {7, 30, 54, 101}},
      {"Berging", {49, 100}},
  };
  auto* hoofd = new THoofdProjectdeel(-1, true);
  calc.AddHoofdProjectdeel(hoofd, true);
  TSessionCatalogue& session = SessionCatalogue();
  for (const TDeel& deel : delen) {
    // A building part the user's catalogue lacks gives no line (rather than
    // stopping the program halfway through the house).
    std::vector<int> aanwezig;
    for (int id : deel.bouwdelen)
      if (session.GetBouwdeelById(id) != nullptr) aanwezig.push_back(id);
    // Called even when no id was found, so the project part itself is always asked for.
    hoofd->AddProjectdeelMetRegels(deel.naam, aanwezig);
  }
  return hoofd;
}

TCalcElt* VoegRegelsToe(TBaseCalc& calc, TCalcElt* huidig, const std::vector<int>& bouwdeelIds) {
  if (huidig == nullptr || Is<TToeslag>(huidig)) return nullptr;
  TBaseProjectDeel* deel = huidig->GetProjectdeel();
  if (deel == nullptr) return nullptr;
  // The part's own row gives 0; the line at index 2 gives 3.
  const int positie = huidig == deel ? 0 : deel->IndexOfRegel(huidig) + 1;
  TSessionCatalogue& session = SessionCatalogue();
  TCalcElt* eerste = nullptr;
  // Walks backwards because every line goes in at the same position and pushes the earlier ones
  // down. For ids 7 and 30 at position 3, first 30 lands on 3, then 7 takes 3 and 30 moves to 4.
  // The last one inserted is therefore the first in order, and is the answer.
  for (auto it = bouwdeelIds.rbegin(); it != bouwdeelIds.rend(); ++it) {
    TBouwdeel* bouwdeel = session.GetBouwdeelById(*it);
    // Unknown ids are skipped; when none is known the answer stays nullptr.
    if (bouwdeel == nullptr) continue;
    auto* regel = static_cast<TBaseProjectdeelRegel*>(calc.CreateRegel());
    regel->SetBouwdeel(bouwdeel);
    deel->AddRegel(regel, positie, true);
    eerste = regel;
  }
  return eerste;
}

// ---- Deleting ----

std::string VerwijderVraag(TCalcElt* element) {
  if (auto* regel = dynamic_cast<TProjectDeelRegel*>(element)) {
    // A line without operations and measurements holds no work to lose, so it goes without a
    // question.
    if (regel->HasNoBewerkingen() && regel->HasNoConcrBouwdelen()) return "";
    return Format("projectdeelregel %s uit projectdeel %s", regel->GetName(),
                  regel->GetProjectdeel() ? regel->GetProjectdeel()->GetName() : std::string());
  }
  // Must come after the TProjectDeelRegel test above, because those lines are also caught by this
  // base class.
  if (Is<TToeslag>(element) || Is<TBaseProjectdeelRegel>(element)) return "";
  if (auto* deel = dynamic_cast<TBaseProjectDeel*>(element))
    return deel->RegelCount() > 0 ? Format("projectdeel %s met al zijn regels", deel->GetName())
                                  : "";
  if (auto* hoofd = dynamic_cast<THoofdProjectdeel*>(element))
    return hoofd->HasProjectdelen() ? Format("hoofdprojectdeel %s ", hoofd->GetName()) : "";
  return "";
}

// Each kind is removed through its owner, so a line must still be in a project part and a project
// part in a main part. The calculation itself matches no branch and stays as it is.
void VerwijderElement(TBaseCalc& calc, TCalcElt* element) {
  if (auto* toeslag = dynamic_cast<TToeslag*>(element)) {
    calc.RemoveToeslag(toeslag, true);
  } else if (Is<TBaseProjectdeelRegel>(element)) {
    element->GetProjectdeel()->RemoveRegel(element, true);
  } else if (auto* deel = dynamic_cast<TBaseProjectDeel*>(element)) {
    deel->GetHoofdProjectdeel()->RemoveProjectdeel(deel, true);
  } else if (auto* hoofd = dynamic_cast<THoofdProjectdeel*>(element)) {
    calc.RemoveHoofdProjectdeel(hoofd, true);
  }
}
