/*
 * Turns catalogue operations into concrete ones on a calculation line, in runs that a cancel or an
 * exception takes back. The loose and the system path both fill teVoegen_ and then enter
 * VoegBewerkingenToe, which creates and calculates the operations, asks for articles and applies
 * the norms. Each new operation is recorded in toegevoegd_, and that list tells the undo what to
 * remove and the overwrite what to keep. A line with a building part must be set before either
 * path starts. Replacing an article stands apart: it works on the article's own operation and
 * leaves the run's lists alone.
 */
#include "classes/bewerkingenToevoeger.h"

#include "All/Intlist.h"
#include "All/zylFormat.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/artikelU.h"
#include "classes/artikelenCheckerU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcBewOpBouwdeel.h"
#include "classes/catalogusSoortenU.h"
#include "classes/formuleU.h"
#include "classes/normBoekU.h"
#include "classes/prijsU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"

namespace {

constexpr const char* ToevoegerUnit = "classes\\bewerkingenToevoeger";

void ToevoegerAssert(bool ok, const std::string& wat) {
  ZYL_ASSERT(ok, std::string(ToevoegerUnit) + ": " + wat);
}

// Matches on the catalogue ID, and a concrete operation without a catalogue operation counts as
// not glass. KiesArtikelen and KiesArtikel both rely on it to skip the article question.
bool IsGlasZetten(const TconcrBewerking* bewerking) {
  return bewerking->GetBewerking() != nullptr &&
         bewerking->GetBewerking()->GetID() == GlasZettenBewerkingId;
}

}  // namespace

// The chooser may still hold the callback from KiesBewerkingen, which captures this object, so the
// form has to go before the object does.
TBewerkingenToevoeger::~TBewerkingenToevoeger() {
  if (gSessionUI != nullptr) gSessionUI->FreeKiesBewerkingForm();
}

// The owner may be null, in which case Meld sends nothing. alsDialoog only decides whether
// KiesArtikelen shows the notice about glass.
void TBewerkingenToevoeger::Init(TToevoegerEigenaar* eigenaar, TProjectDeelRegel* regel,
                                 bool alsDialoog) {
  eigenaar_ = eigenaar;
  SetRegel(regel);
  alsDialoog_ = alsDialoog;
}

void TBewerkingenToevoeger::SetRegel(TProjectDeelRegel* regel) {
  if (regel == regel_) return;
  regel_ = regel;
  // The project is kept beside the line because KiesArtikel takes the profile from it; without a
  // line it is null and no profile is used.
  project_ = regel != nullptr ? regel->GetProject() : nullptr;
}

void TBewerkingenToevoeger::Meld(TToevoegerMelding melding, TconcrBewerking* bewerking) {
  if (eigenaar_ != nullptr) eigenaar_->ToevoegerMelding(melding, bewerking);
}

// ---- Loose operations ----

void TBewerkingenToevoeger::KiesBewerkingen() {
  ToevoegerAssert(regel_ != nullptr && regel_->GetBouwdeel() != nullptr,
                  "bewerkingen kiezen zonder regel of bouwdeel");
  // Forgets the previous run but leaves its operations on the line, so an undo in the new run
  // cannot reach them.
  toegevoegd_.Clear();
  // Loose operations belong to no system; the run hands this null to SetSysteem.
  systeem_ = nullptr;
  TBewerkingList alle;
  NormBoek().GetBewerkingenVoorBouwdeel(regel_->GetBouwdeel(), alle);
  TBewerkingList geldig;
  // Keeps each operation once, at its first place: A, B, A becomes A, B.
  for (TBewerking* bewerking : alle)
    if (geldig.IndexOf(bewerking) < 0) geldig.Add(bewerking);
  geldig.SortByName();
  if (geldig.IsEmpty()) {
    WarningDlgLines("Geen bewerkingen", {"Er zijn geen geldige bewerkingen voor dit bouwdeel.",
                                         "Ga naar het normboek en herstel dit"});
    return;
  }
  // The choice comes back through the callback and not as a return value, so the adding itself
  // happens in BewerkingenGekozen.
  if (gSessionUI != nullptr) gSessionUI->KiesBewerking(geldig, [this](TObject*) {
    BewerkingenGekozen();
  });
  regel_->update();
}

void TBewerkingenToevoeger::BewerkingenGekozen() {
  // Emptied before the cancel test, so a cancelled chooser leaves nothing waiting that a later
  // VoegToe could add.
  teVoegen_.Clear();
  if (gSessionUI == nullptr || gSessionUI->GetKiesBewerkingResult() == mrCancel) return;
  gSessionUI->GetGekozenBewerkingen(teVoegen_);
  VerwijderZonderArtikel();
  VoegBewerkingenToe(false);
}

// Drops the operations that fail the article check one by one, with a message for each, and lets
// the rest go on. ControleerSysteemArtikelen, in contrast, refuses the whole system.
void TBewerkingenToevoeger::VerwijderZonderArtikel() {
  TArtikelenChecker checker;
  std::string msg;
  // Runs backwards because Delete moves the later entries down: when entry 1 of 0..2 goes, the old
  // entry 2 lands on 1 and has already been checked.
  for (int i = teVoegen_.Count() - 1; i >= 0; --i)
    if (!checker.ControleerBewerking(teVoegen_.Get(i), regel_->GetBouwdeel(), msg)) {
      teVoegen_.Delete(i);
      ShowMessageBeep(msg);
    }
}

// ---- Systems ----

bool TBewerkingenToevoeger::ControleerSysteemArtikelen(TSysteem* systeem) {
  TBewerkingList bewerkingen;
  systeem->GetBewerkingen(bewerkingen);
  std::string msg;
  // One check over the full list, so a single failing operation is enough to refuse the system.
  if (TArtikelenChecker().ControleerBewerkingen(bewerkingen, regel_->GetBouwdeel(), msg))
    return true;
  ShowMessageBeep(msg);
  return false;
}

void TBewerkingenToevoeger::PasSysteemToe(TSysteem* systeem) {
  ToevoegerAssert(regel_ != nullptr && regel_->GetBouwdeel() != nullptr,
                  "systeem toepassen zonder regel of bouwdeel");
  systeem_ = nullptr;
  toegevoegd_.Clear();
  overschrijven_ = false;
  // A system handed in by the caller is checked before any question is asked, so a refused one
  // leaves the line untouched.
  if (systeem != nullptr && !ControleerSysteemArtikelen(systeem)) return;
  // Only a line that already has operations raises the question. Without a user interface the
  // answer counts as cancel, so such a line then stays as it is.
  if (!regel_->HasNoBewerkingen()) {
    const int antwoord = gSessionUI != nullptr ? gSessionUI->VraagBewerkingenKopie(0, systeem, 0)
                                               : int(mrCancel);
    if (antwoord != 0 && antwoord != 1) return;
    // The operations that are there go only once the new ones are in place:
    // a cancel later in the run must leave the line as it was.
    overschrijven_ = antwoord == 0;
  }
  if (systeem == nullptr) {
    if (gSessionUI == nullptr) return;
    const TKiesSysteemResult keuze =
        gSessionUI->KiesSysteem(regel_->GetBouwdeel()->GetOndergrond(), 0);
    // The chooser returns a general object; one that is not a system becomes null here and ends
    // the call like a cancel.
    systeem = dynamic_cast<TSysteem*>(keuze.systeem);
    if (!IsOkOrYes(keuze.modalResult) || systeem == nullptr) return;
  }
  teVoegen_.Clear();
  // The system loads its operations on demand, so this must come before the count is read.
  systeem->EnsureBewerkingenGeladen();
  for (int i = 0; i < systeem->SysteemBewerkingCount(); ++i) {
    TBewerking* bewerking = systeem->GetSysteemBewerking(i)->GetBewerking();
    ToevoegerAssert(bewerking != nullptr, "systeembewerking zonder bewerking");
    teVoegen_.Add(bewerking);
  }
  // Set only now, so that none of the early returns above leaves a system behind. The run passes
  // it to each new operation and clears it at the end.
  systeem_ = systeem;
  VoegBewerkingenToe(true);
}

// ---- The run ----

void TBewerkingenToevoeger::VoegToe(int soort) {
  // Starts a run with whatever teVoegen_ holds at that moment. The kind becomes the uitSysteem
  // flag: 10 gives true, 11 gives false, any other value fails the check.
  ToevoegerAssert(soort == ToevoegenUitSysteem || soort == ToevoegenLos,
                  Format("onbekende manier van toevoegen %d", soort));
  VoegBewerkingenToe(soort == ToevoegenUitSysteem);
}

void TBewerkingenToevoeger::ToonEigenAfmetingenUitleg() {
  // systeem_ is filled only while a system is being applied; at other times the text for loose
  // operations is shown.
  MeldEigenAfmetingen(systeem_ != nullptr);
}

// Sorts out the operations that have no norm for this building part and returns whether anything
// is left to add. An empty waiting list therefore gives false without a question.
bool TBewerkingenToevoeger::ControleerGeldigheid(bool uitSysteem) {
  // Holds positions in teVoegen_, not operations, so that list must not change before the deletes
  // below.
  TIntList ongeldig;
  for (int i = 0; i < teVoegen_.Count(); ++i) {
    TBaseNormList normen;
    NormBoek().GetNormen(regel_->GetBouwdeel(), teVoegen_.Get(i), normen);
    if (normen.IsEmpty()) ongeldig.Add(i);
  }
  if (ongeldig.IsEmpty()) return !teVoegen_.IsEmpty();
  const int antwoord =
      gSessionUI != nullptr
          ? gSessionUI->ShowOngeldigeBewerkingen(teVoegen_, regel_->GetBouwdeel(), &ongeldig,
                                                 uitSysteem)
          : int(mrCancel);
  // Emptying the list as well as returning false keeps a refused set from being added by a later
  // VoegToe.
  if (antwoord == mrCancel) {
    teVoegen_.Clear();
    return false;
  }
  // The positions were gathered in rising order, so deleting from the back keeps the smaller ones
  // correct: with 1 and 3, entry 3 goes first and 1 still means the same operation.
  for (int i = ongeldig.Count() - 1; i >= 0; --i)
    teVoegen_.Delete(ongeldig.Get(i));
  return !teVoegen_.IsEmpty();
}

// One whole run. The order matters: create and calculate, drop the invalid ones, ask for articles,
// remove the old operations, apply the norms, then tell the owner.
void TBewerkingenToevoeger::VoegBewerkingenToe(bool uitSysteem) {
  bool eigenAfmeting = false;
  try {
    if (ControleerGeldigheid(uitSysteem)) {
      TBouwdeel* bouwdeel = regel_->GetBouwdeel();
      for (TBewerking* b : teVoegen_) {
        TBaseNormList normen;
        NormBoek().GetNormen(bouwdeel, b, normen);
        TconcrBewerking* nieuw = nullptr;
        // Own dimensions apply only when exactly one norm is found and its formula asks for them.
        // With two or more norms this is null and the shared formula is used.
        auto* enige = normen.Count() == 1 ? dynamic_cast<TNorm*>(normen.Get(0)) : nullptr;
        if (enige != nullptr && enige->GetFormule() != nullptr &&
            enige->GetFormule()->HasEigenAfmeting()) {
          // Operations with own dimensions go into the line's separate loose list; HaalVanRegel
          // makes the same split when it takes them off again.
          nieuw = new TConcrBewEigenAfmeting(regel_, b);
          nieuw->SetFormule(enige->GetFormule());
          nieuw->SetNormSoort(enige->ClassType());
          regel_->AddLosseBewerking(nieuw, true);
          eigenAfmeting = true;
        } else {
          // The norm can depend on the article, which is not chosen yet, so the formula has to be
          // one that all the norms share.
          TFormule* formule = GemeenschappelijkeFormule(normen);
          ToevoegerAssert(formule != nullptr, "de normen hebben geen gemeenschappelijke formule");
          nieuw = new TconcrBewerking(regel_, b);
          nieuw->SetFormule(formule);
          regel_->AddBewerking(nieuw, true);
        }
        // In the list before anything can fail, so a failure takes it away again.
        toegevoegd_.Add(nieuw);
        nieuw->SetSysteem(systeem_);
        ToevoegerAssert(nieuw->GetFormule() != nullptr, "bewerking zonder formule");
        // The calculator is rebuilt after the formula and system are set and before calculating.
        // The repeated checks show which of these steps lost the formula if one does.
        nieuw->RecreateCalculator();
        ToevoegerAssert(nieuw->GetFormule() != nullptr, "bewerking zonder formule");
        nieuw->Bereken();
        ToevoegerAssert(nieuw->GetFormule() != nullptr, "bewerking zonder formule");
      }
      // Comes before the article questions, so the user is not asked for articles for operations
      // that will not stay.
      VerwijderOngeldige();
      if (KiesArtikelen()) {
        // KiesArtikelen is the last step where the user can cancel, so the old operations are
        // removed only after it succeeds.
        if (overschrijven_) VerwijderBestaande();
        PasNormenToe();
        Meld(MeldBewerkingenGewijzigd);
        // The list can be empty here, when every new operation proved invalid; then there is no
        // last one to select.
        if (toegevoegd_.NotEmpty()) {
          TconcrBewerking* laatste = toegevoegd_.Get(toegevoegd_.Count() - 1);
          Meld(MeldSelecteer, laatste);
          if (!laatste->HasEigenAfmeting()) Meld(MeldHertekenRijen);
        }
        Meld(MeldRegelInfo);
        if (eigenAfmeting) MeldEigenAfmetingen(uitSysteem);
      }
    }
  } catch (const std::exception& e) {
    // The run is undone whole and the user told why, with the engine's code.
    ShowMessageBeep(ErrorMessageText(e));
    MaakRunOngedaan(true);
  }
  // Reached after success, cancel and exception alike, so the owner gets the closing message and
  // the system does not leak into the next run.
  overschrijven_ = false;
  systeem_ = nullptr;
  Meld(MeldEinde);
}

// The line keeps two lists, and the operation's class decides which one it is in. This must stay
// in step with the two add calls in VoegBewerkingenToe.
void TBewerkingenToevoeger::HaalVanRegel(TconcrBewerking* bewerking, bool queueDelete) {
  if (Is<TConcrBewEigenAfmeting>(bewerking))
    regel_->RemoveLosseBewerking(bewerking, queueDelete);
  else
    regel_->RemoveBewerking(bewerking, queueDelete);
}

// Takes only this run's operations off the line, in the reverse order of adding, and then empties
// the record so they cannot be removed twice.
void TBewerkingenToevoeger::MaakRunOngedaan(bool queueDelete) {
  for (int i = toegevoegd_.Count() - 1; i >= 0; --i)
    HaalVanRegel(toegevoegd_.Get(i), queueDelete);
  toegevoegd_.Clear();
}

void TBewerkingenToevoeger::VerwijderBestaande() {
  // Group 1 is the ordinary operations, group 2 the loose ones with own dimensions.
  for (int groep = 1; groep <= 2; ++groep) {
    const int aantal = groep == 1 ? regel_->BewerkingCount() : regel_->LosseBewerkingCount();
    for (int i = aantal - 1; i >= 0; --i) {
      TconcrBewerking* bestaand =
          groep == 1 ? regel_->GetBewerking(i) : regel_->GetLosseBewerking(i);
      // The new operations are already on the line at this point, so they are recognised by
      // toegevoegd_ and skipped: with old A and B and new C, the loop passes C and removes B and
      // A.
      if (toegevoegd_.IndexOf(bestaand) < 0) HaalVanRegel(bestaand, true);
    }
  }
}

void TBewerkingenToevoeger::VerwijderOngeldige() {
  std::vector<std::string> teksten;
  for (int i = toegevoegd_.Count() - 1; i >= 0; --i) {
    TconcrBewerking* bewerking = toegevoegd_.Get(i);
    if (!bewerking->GetCalculator()->IsOngeldig()) continue;
    // The text is made before the operation leaves the line, since its name may not be available
    // afterwards.
    teksten.push_back(
        Format("%s op %s", bewerking->GetName(), regel_->GetBouwdeel()->GetName()));
    // Taken from the run's list too, otherwise a later undo would try to remove it from the line
    // again.
    toegevoegd_.Delete(i);
    HaalVanRegel(bewerking, true);
  }
  if (!teksten.empty()) WarningDlgLines("Ongeldige bewerking(en) op bouwdeel", teksten);
}

// Returns false only when the user cancels an article question, and by then the whole run is
// undone, including operations that already had their article.
bool TBewerkingenToevoeger::KiesArtikelen() {
  for (int i = 0; i < toegevoegd_.Count(); ++i) {
    TconcrBewerking* o = toegevoegd_.Get(i);
    TNormCalculator* c = o->GetCalculator();
    if (IsGlasZetten(o)) {
      if (alsDialoog_)
        CondWaarschuwing(systeem_ != nullptr ? 10 : 8,
                         "Soort glas bepalen bij het zetten van een ruit");
      continue;
    }
    if (c->IsOngeldig()) continue;
    if (c->GetArtikel() == nullptr && c->NeedsArtikel()) {
      TNamedIDlist groepen;
      c->GetArtikelGroepen(groepen);
      // Having no groups to choose from is not a cancel: the operation stays on the line without
      // an article and the loop goes on.
      if (groepen.IsEmpty()) {
        ShowMessageFmtBeep("Er zijn geen artikelgroepen voor bewerking %s op bouwdeel %s",
                           o->GetName(), regel_->GetBouwdeel()->GetName());
        continue;
      }
      if (KiesArtikel(o, c, groepen) == mrCancel) {
        // New operations: nothing of them is stored yet.
        MaakRunOngedaan(false);
        regel_->update();
        return false;
      }
    }
    // Also reached without a question, when the calculator already had an article. An article that
    // was chosen but not allowed fails this test, so no concrete article is made for it.
    if (c->IsArtikelGekozen() && c->GetArtikel() != nullptr) {
      ToevoegerAssert(o->GetConcrArtikel() == nullptr, "de bewerking heeft al een artikel");
      TArtikel* artikel = c->GetArtikel();
      o->SetConcrArtikel(new TConcrArtikel(artikel, o));
      c->SetArtikel(artikel);
    }
  }
  return true;
}

// Returns the chooser's answer, with one change: a confirmation without an article becomes
// mrCancel, which makes the caller undo the run.
int TBewerkingenToevoeger::KiesArtikel(TconcrBewerking* bewerking, TNormCalculator* calculator,
                                       TNamedIDlist& groepen) {
  if (IsGlasZetten(bewerking)) return mrOk;
  TBouwdeel* bouwdeel = regel_->GetBouwdeel();
  Tprofiel* profiel = project_ != nullptr ? project_->GetProfiel() : nullptr;
  int antwoord = gSessionUI->KiesArtikel({bewerking->GetName(), bouwdeel->GetName()},
                                         bewerking->GetBewerking(), profiel != nullptr, groepen,
                                         bouwdeel);
  if (antwoord != mrCancel) {
    TArtikel* artikel = gSessionUI->GetGekozenArtikel();
    if (artikel == nullptr) {
      antwoord = mrCancel;
    } else {
      // The calculator judges the article only after it is set. A refused one gives a message but
      // not a cancel, so the run continues; only an accepted one can be saved in the profile.
      calculator->SetArtikel(artikel);
      if (!calculator->IsArtikelGekozen())
        ShowMessageFmtBeep(
            "Het gekozen artikel %s is niet toegestaan voor de bewerking %s op bouwdeel %s",
            artikel->GetName(), bewerking->GetName(), bouwdeel->GetName());
      else if (profiel != nullptr && gSessionUI->GetSaveArtikelChoice())
        profiel->AddProfielRegel(-1, bewerking->GetBewerking(), true, true, artikel, bouwdeel);
    }
  }
  // Freed last, because the chosen article and the save choice are read through the form above.
  gSessionUI->FreeKiesArtikelForm();
  return antwoord;
}

void TBewerkingenToevoeger::PasNormenToe() {
  for (TconcrBewerking* bewerking : toegevoegd_)
    bewerking->GetCalculator()->ApplyToBewerking();
}

void TBewerkingenToevoeger::MeldEigenAfmetingen(bool uitSysteem) {
  if (gSessionUI == nullptr) return;
  const std::string titel =
      uitSysteem ? "Bewerking in systeem met eigen afmetingen" : "Bewerking met eigen afmetingen";
  const std::string eerste = uitSysteem ? "Bewerking(en) in een systeem met eigen afmetingen"
                                        : "Bewerking met eigen afmetingen";
  gSessionUI->WaarschuwZonderKeuze(
      titel, {eerste, "(Bv. het plamuren van een deur van 1 x 2m. is iets anders als 2 m2 plamuren)",
              "Vul deze afmetingen in het tweede grid in, bij het scherm bewerkingen/systemen"});
}

void TBewerkingenToevoeger::CondWaarschuwing(int n, const std::string& caption) {
  if (gSessionUI == nullptr) return;
  // Without a forms role no warning can be switched off, so it is shown.
  if (gSessionRoles.forms != nullptr && !gSessionRoles.forms->CondWarningEnabled(n)) return;
  std::vector<std::string> regels;
  std::string titel = caption;
  // When no stored text is found, the lines and title are reset, as the call may have changed
  // them, and the warning appears with only its caption.
  if (gSessionRoles.forms == nullptr ||
      !gSessionRoles.forms->GetCondWarningText(n, regels, titel)) {
    regels.clear();
    titel = caption;
  }
  gSessionUI->ShowCondWarning(eigenaar_ != nullptr ? eigenaar_->ToevoegerVenster() : nullptr,
                              titel, regels, n);
}

// ---- Replacing an article ----

int TBewerkingenToevoeger::WijzigArtikel(TConcrArtikel* a) {
  // Everything is taken from the article's own operation, not from regel_, so this works whichever
  // line is set.
  TconcrBewerking* o = a != nullptr ? a->GetConcrBewerking() : nullptr;
  ToevoegerAssert(o != nullptr, "artikel zonder bewerking");
  TBouwdeel* bouwdeel = o->GetBouwdeel();
  TBewerking* b = o->GetBewerking();
  ToevoegerAssert(bouwdeel != nullptr && b != nullptr, "bewerking zonder bouwdeel of bewerking");
  TBaseNormList normen;
  NormBoek().GetNormen(bouwdeel, b, normen);
  TNamedIDlist groepen;
  // Collects the article kinds to choose from, each once, leaving out forbidden norms and norms
  // without an article kind.
  for (TBaseNorm* norm : normen)
    if (!Is<TForbiddenNorm>(norm) && norm->GetArtikelSoort() != nullptr &&
        groepen.IndexOf(norm->GetArtikelSoort()) < 0)
      groepen.Add(norm->GetArtikelSoort());

  TProject* project = o->GetProject();
  Tprofiel* profiel = project != nullptr ? project->GetProfiel() : nullptr;
  TArtikel* n = nullptr;
  // Stays 2 unless an article is chosen. Choosing the article that is already there also gives 1,
  // although nothing below is then changed.
  int antwoord = 2;
  if (gSessionUI != nullptr) {
    if (gSessionUI->KiesArtikel({o->GetName(), bouwdeel->GetName()}, b, false, groepen,
                                bouwdeel) == mrOk)
      n = gSessionUI->GetGekozenArtikel();
    if (n != nullptr) {
      if (profiel != nullptr) profiel->AddProfielRegel(-1, b, true, true, n, bouwdeel);
      antwoord = 1;
    }
    gSessionUI->FreeKiesArtikelForm();
  }
  if (n != nullptr && n != a->GetArtikel()) {
    // Kept from before the change, so the last step can warn only when the new article alters the
    // norm time.
    const int64_t oudeTijd = o->GetNormTijd();
    a->SetCatalogusArtikel(n);
    a->SetPrijs(PrijsInkoop, n->GetPrijs()->GetPrijs(PrijsInkoop));
    a->SetPrijs(PrijsVerkoop, n->GetPrijs()->GetPrijs(PrijsVerkoop));
    // The norm is looked up again because time, kind and usage can differ per article.
    auto* norm = dynamic_cast<TNorm*>(NormBoek().FindNorm(bouwdeel, b, n));
    ToevoegerAssert(norm != nullptr, "geen norm voor het nieuwe artikel");
    o->SetNormTijd(norm->GetTijd());
    o->SetNormSoort(norm->ClassType());
    // The norm holds its usage in ten-thousandths: 12500 becomes 1.25.
    a->SetNormVerbruik(static_cast<double>(norm->GetVerbruik()) / 10000);
    a->SetVerpakking(n->GetVerpakking());
    o->GetNorm()->SetArtikel(n);
    Meld(MeldBewerkingenGewijzigd);
    Meld(MeldEinde);
    if (o->GetNormTijd() != oudeTijd) CondWaarschuwing(6, "Gebruikt artikel gewijzigd");
  }
  return antwoord;
}
