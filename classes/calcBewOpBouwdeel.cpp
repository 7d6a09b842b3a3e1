// The norm calculator's choice among the norms of an operation on a building
// part.
#include "classes/calcBewOpBouwdeel.h"

#include <cmath>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/formuleU.h"
#include "classes/normBoekU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"

// The reference is compared by pointer, so it must be the same group object the article hands out.
// A norm without a reference fits only the absence of an article, and an article without a group
// fits no norm that has a reference.
bool NormPastBijArtikel(const TBaseNorm* norm, const TArtikel* artikel) {
  const TNamedIdObject* soort = norm->GetArtikelSoort();
  if (soort == nullptr) return artikel == nullptr;
  if (artikel == nullptr) return false;
  const TArtikelGroep* groep = artikel->GetArtikelGroep();
  if (groep == nullptr) return false;
  return soort == groep || soort == groep->GetHoofdArtikelGroep();
}

TNormCalculator::TNormCalculator(TconcrBewerking* bewerking, TOnChange onChange)
    : bewerking_(bewerking),
      concrNorm_(std::make_unique<TConcrNorm>()),
      onChange_(std::move(onChange)) {
  ZYL_ASSERT(bewerking != nullptr, "normcalculator zonder bewerking");
  concrNorm_->SetBewerking(bewerking->GetBewerking());
  concrNorm_->SetBouwdeel(bewerking->GetBouwdeel());
}

TNormCalculator::~TNormCalculator() = default;

TBewerking* TNormCalculator::GetCatalogusBewerking() const {
  return bewerking_->GetBewerking();
}

TBouwdeel* TNormCalculator::GetBouwdeel() const {
  return bewerking_->GetBouwdeel();
}

// Null when the operation belongs to no project; Bereken then skips the profile line.
Tprofiel* TNormCalculator::GetProfiel() const {
  TProject* project = bewerking_->GetProject();
  return project ? project->GetProfiel() : nullptr;
}

void TNormCalculator::Changed() {
  if (onChange_) onChange_(*this);
}

void TNormCalculator::Bereken() {
  ZYL_ASSERT(GetBouwdeel() != nullptr, "normcalculator zonder bouwdeel");
  ZYL_ASSERT(GetCatalogusBewerking() != nullptr, "normcalculator zonder bewerking");
  // A profile line with an article already runs calcBeforeUI inside SetProfielRegel. The run below
  // repeats it with artikelGekozen_ set, so a single remaining norm no longer clears the article.
  if (Tprofiel* profiel = GetProfiel())
    if (TProfielRegel* regel = profiel->FindRegel(GetCatalogusBewerking(), GetBouwdeel()))
      SetProfielRegel(regel);
  // With only forbidden norms the operation keeps its norm as it was.
  if (!calcBeforeUI()) return;
  ApplyToBewerking();
  Changed();
}

// The line is stored even without an article, because calcBeforeUI reads it when several norms
// remain. With an article the candidates are settled first and the article is set afterwards: in
// the other order the branch for a single norm would reset it to null.
void TNormCalculator::SetProfielRegel(TProfielRegel* regel) {
  profielRegel_ = regel;
  if (regel == nullptr || regel->GetArtikel() == nullptr) return;
  calcBeforeUI();
  concrNorm_->SetArtikel(regel->GetArtikel());
  artikelGekozen_ = true;
}

// Refills normen_ and settles as much of the concrete norm as the candidates allow: one norm
// decides by itself, among several the profile line decides, and without a line only their shared
// formula is fixed. An empty answer from the norm book throws, whereas a list with nothing but
// forbidden norms returns false.
bool TNormCalculator::calcBeforeUI() {
  TBouwdeel* bouwdeel = GetBouwdeel();
  TBewerking* bewerking = GetCatalogusBewerking();
  normen_.Clear();
  ongeldig_ = false;
  NormBoek().GetNormen(bouwdeel, bewerking, normen_);
  if (normen_.IsEmpty())
    throw EZylException(
        Format("Kan in normenboek geen norm vinden voor de bewerking %s (%d) op bouwdeel %s (%d)",
               bewerking->GetName(), bewerking->GetID(), bouwdeel->GetName(), bouwdeel->GetID()));
  // Backwards, since a deletion shifts the later items down and a forward loop would skip the one
  // after it.
  for (int i = normen_.Count() - 1; i >= 0; --i)
    if (Is<TForbiddenNorm>(normen_.Get(i))) normen_.Delete(i);

  // The only norm left needs no choice of article. An article or a time settled earlier is kept;
  // otherwise the article is cleared and the norm's own time is taken.
  if (normen_.Count() == 1) {
    auto* norm = dynamic_cast<TNorm*>(normen_.Get(0));
    ZYL_ASSERT(norm != nullptr && norm->GetFormule() != nullptr &&
                   norm->GetFormule()->GetResultClass() != nullptr,
               "de norm heeft geen formule met resultaat");
    concrNorm_->SetFormule(norm->GetFormule());
    concrNorm_->SetNormSoort(norm->ClassType());
    bewerking_->SetFormule(norm->GetFormule());
    formuleBekend_ = true;
    if (!artikelGekozen_) concrNorm_->SetArtikel(nullptr);
    if (!tijdGezet_) concrNorm_->SetTijd(norm->GetTijd());
    return true;
  }
  // The first candidate that fits the line's article wins. A line without an article counts as a
  // choice too: only a candidate without an article reference then fits. When none fits, the
  // article stays set and the result is still true.
  if (normen_.Count() > 1 && profielRegel_ != nullptr) {
    concrNorm_->SetArtikel(profielRegel_->GetArtikel());
    artikelGekozen_ = true;
    for (TBaseNorm* candidate : normen_) {
      if (!NormPastBijArtikel(candidate, profielRegel_->GetArtikel())) continue;
      auto* norm = static_cast<TNorm*>(candidate);
      if (norm->GetFormule() != nullptr) {
        concrNorm_->SetFormule(norm->GetFormule());
        bewerking_->SetFormule(norm->GetFormule());
      }
      formuleBekend_ = concrNorm_->GetFormule() != nullptr;
      // An unset time leaves the earlier time and tijdGezet_ alone. The consumption below is
      // copied even when unset, so verbruikBekend_ tells whether it means anything.
      if (norm->GetTijd() != NormNietGezet) {
        concrNorm_->SetTijd(norm->GetTijd());
        tijdGezet_ = true;
      }
      verbruikBekend_ = norm->GetVerbruik() != NormNietGezet;
      concrNorm_->SetVerbruik(norm->GetVerbruik());
      break;
    }
    return true;
  }
  if (normen_.Count() > 1) {
    // Which norm applies stays open until SetArtikel, but the formula must be known before that,
    // so the candidates have to share one.
    TFormule* formule = GemeenschappelijkeFormule(normen_);
    ZYL_ASSERT(formule != nullptr,
               "de normen van de bewerking hebben geen gemeenschappelijke formule");
    concrNorm_->SetFormule(formule);
    formuleBekend_ = true;
    return true;
  }
  // Reached only when the removal of the forbidden norms emptied the list.
  ongeldig_ = true;
  ShowMessageFmtBeep("Interne fout in calcBeforeUI met bewerking: %d en bouwdeel %d",
                     bewerking_->GetID(), bouwdeel->GetID());
  return false;
}

// Copies the assembled norm to the operation. Without a known source for the consumption it also
// goes to the concrete article, from four implied decimals to a plain number (12500 becomes 1.25),
// and is read back so that the norm holds the figure the article answers. This must follow Assign,
// which would otherwise overwrite it.
void TNormCalculator::ApplyToBewerking() {
  bewerking_->GetNorm()->Assign(concrNorm_.get());
  TConcrArtikel* artikel = bewerking_->GetConcrArtikel();
  if (concrNorm_->GetVerbruikBron() == BronOnbekend && artikel != nullptr) {
    artikel->SetNormVerbruik(static_cast<double>(concrNorm_->GetVerbruik()) / 10000);
    bewerking_->GetNorm()->SetVerbruik(std::llround(artikel->GetNormVerbruik() * 10000));
  }
}

// Searches the candidates left by calcBeforeUI, so that must have run first. A null article
// matches no candidate with a reference: artikelGekozen_ then becomes false, and the concrete norm
// keeps its article without a change being reported.
void TNormCalculator::SetArtikel(TArtikel* artikel) {
  concrNorm_->SetBewerking(GetCatalogusBewerking());
  concrNorm_->SetBouwdeel(GetBouwdeel());
  gekozenNorm_ = nullptr;
  // A specific article group wins over a main group.
  for (TBaseNorm* candidate : normen_)
    if (Is<TArtikelGroep>(candidate->GetArtikelSoort()) && NormPastBijArtikel(candidate, artikel)) {
      gekozenNorm_ = candidate;
      break;
    }
  if (gekozenNorm_ == nullptr)
    for (TBaseNorm* candidate : normen_)
      if (candidate->GetArtikelSoort() != nullptr && NormPastBijArtikel(candidate, artikel)) {
        gekozenNorm_ = candidate;
        break;
      }
  artikelGekozen_ = gekozenNorm_ != nullptr;
  if (gekozenNorm_ == nullptr) return;
  concrNorm_->SetArtikelSoort(gekozenNorm_->GetArtikelSoort());
  concrNorm_->SetArtikel(artikel);
  ApplyChosenNorm();
  ZYL_ASSERT(bewerking_->GetDefaultEenheid() != nullptr,
             "bewerking " + bewerking_->GetName() + " zonder standaardeenheid");
  // ApplyChosenNorm has already reported a change when the norm is a TNorm, so onChange_ can run
  // twice for one choice and must tolerate that.
  Changed();
}

// Does nothing when no norm is chosen or the chosen one is not a TNorm. Only the formula goes
// straight to the operation; the time and consumption reach it through ApplyToBewerking.
void TNormCalculator::ApplyChosenNorm() {
  ZYL_ASSERT(concrNorm_ != nullptr, "ApplyChosenNorm zonder norm");
  auto* norm = dynamic_cast<TNorm*>(gekozenNorm_);
  if (norm == nullptr) return;
  concrNorm_->SetTijd(norm->GetTijd());
  concrNorm_->SetVerbruik(norm->GetVerbruik());
  concrNorm_->SetVerbruikEenheid(norm->GetVerbruikEenheid());
  concrNorm_->SetFormule(norm->GetFormule());
  if (norm->GetFormule() != nullptr) bewerking_->SetFormule(norm->GetFormule());
  concrNorm_->SetNormSoort(norm->ClassType());
  formuleBekend_ = true;
  Changed();
}

// Adds one reference per candidate that has one, without filtering repeats here. Before a choice
// the candidates must have been collected, or the assertion fails.
void TNormCalculator::GetArtikelGroepen(TNamedIDlist& list) const {
  if (artikelGekozen_) return;
  ZYL_ASSERT(normen_.NotEmpty(), "GetArtikelGroepen zonder normen");
  for (TBaseNorm* norm : normen_)
    if (TNamedIdObject* soort = norm->GetArtikelSoort()) list.Add(soort);
}

// After a choice the concrete norm answers; before it, a single candidate with an article
// reference is enough for true.
bool TNormCalculator::NeedsArtikel() const {
  if (artikelGekozen_) return concrNorm_->HeeftArtikel();
  ZYL_ASSERT(normen_.NotEmpty(), "NeedsArtikel zonder normen");
  for (TBaseNorm* norm : normen_)
    if (norm->GetArtikelSoort() != nullptr) return true;
  return false;
}
