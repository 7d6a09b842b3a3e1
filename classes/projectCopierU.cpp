// The project copier: the calculation copy, the surcharges and today's
// prices and norms.
#include "classes/projectCopierU.h"

#include <initializer_list>
#include <memory>

#include "classes/ports/baseSessionDataU.h"
#include "classes/artikelU.h"
#include "classes/calcU.h"
#include "classes/copyDataU.h"
#include "classes/normU.h"
#include "classes/prijsU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"

namespace {

// Leaves the register out of copy mode however the run ends, so that no
// later clone is recorded against objects of a finished copy.
class TKopieModusUit {
 public:
  explicit TKopieModusUit(TCopyData* kopieRegister) : register_(kopieRegister) {}
  ~TKopieModusUit() {
    // Runs on a normal return and on an exception alike, which is why Copy needs no clean-up of
    // its own for the register.
    if (register_ != nullptr) register_->Reset(false);
  }
  // A copied guard would end copy mode when the first of the two went out of scope, in the middle
  // of the run.
  TKopieModusUit(const TKopieModusUit&) = delete;
  TKopieModusUit& operator=(const TKopieModusUit&) = delete;

 private:
  TCopyData* register_;
};

void Registreer(TCopyData* kopieRegister, TObject* bron, TObject* kopie) {
  if (kopieRegister != nullptr) kopieRegister->AddKopie(bron, kopie);
}

}  // namespace

// Keeps only the addresses of both projects, so they must outlive Copy; the options are copied.
void TprojectCopier::Setup(TProject& bron, const TProjectKopieOpties& opties, TProject& doel) {
  bron_ = &bron;
  opties_ = opties;
  doel_ = &doel;
}

// Works in two stages: first the chosen parts are copied with the values of the source, then the
// values that are not to be kept are overwritten with today's. The second stage works on the
// target alone, apart from the kept values it reads from the source.
void TprojectCopier::Copy() {
  ZYL_ASSERT(bron_ != nullptr && doel_ != nullptr, "de projectkopie is niet ingesteld");
  ZYL_ASSERT(doel_->GetID() != -1, "de projectkopie vraagt een opgeslagen project");
  TSessionCatalogue& catalogue = SessionCatalogue();
  TCopyData* kopieRegister = catalogue.GetCopyData();
  TKopieModusUit modusUit(kopieRegister);
  // Copy mode is on only when surcharges are copied, because CopyToeslagen is the step here that
  // looks copies up in the register. The reset comes before the first pair is registered.
  if (kopieRegister != nullptr) kopieRegister->Reset(Wat(KopieToeslagen));
  Registreer(kopieRegister, bron_, doel_);

  if (opties_.projectVelden) doel_->Assign(bron_);
  // Comes after Assign, so the active profile stands whatever the source's fields brought along.
  // Without an active profile the target keeps the one it has.
  if (TprofielHandler* profielen = catalogue.GetProfielHandler())
    if (Tprofiel* actief = profielen->GetActiefProfiel()) doel_->SetProfiel(actief);
  doel_->update();

  // Kind 0 is copied in full and kinds 1 and 2 the quick way; for another kind no calculation is
  // copied, but the steps below still run.
  switch (bron_->GetCalcSoort()) {
    case 0:
      CopyCalc(kopieRegister, false);
      break;
    case 1:
    case 2:
      CopyCalc(kopieRegister, true);
      break;
    default:
      break;
  }

  if (kopieRegister != nullptr) kopieRegister->Reset(false);
  // Emptied first, so that a second run with the same copier does not touch the previous target.
  // The visitor then gathers the operations and articles of the copied calculation, which the
  // three norm and price steps go through.
  visitor_.Reset();
  if (TBaseCalc* calc = doel_->GetCalcOf()) calc->Accept(visitor_);

  doel_->SetBtwPerc(Houdt(VerschilBtw) ? bron_->GetBtwPerc()
                                       : SessionSettings().GetBtwPercentage());
  doel_->SetUurloon(0, Houdt(VerschilUurloonInkoop) ? bron_->GetUurloon(0)
                                                    : SessionSettings().GetStandaardUurloon(0));
  doel_->SetUurloon(1, Houdt(VerschilUurloonVerkoop) ? bron_->GetUurloon(1)
                                                     : SessionSettings().GetStandaardUurloon(1));
  // There is no value of today for this item: when it is not kept, the target's discount is left
  // as it stands.
  if (Houdt(VerschilKorting)) doel_->SetKorting(bron_->GetKorting());
  // Here the test is reversed: a step runs when its item is not kept, since the copy already
  // carries the source's values.
  if (!Houdt(VerschilNormTijden)) NormTijdenUitNormBoek();
  if (!Houdt(VerschilArtikelPrijzen)) PrijzenUitCatalogus();
  if (!Houdt(VerschilNormVerbruik)) NormVerbruikUitNormBoek();

  doel_->CloseProject(true);
}

// Builds the target's calculation from the top down, registering each pair on the way, so that the
// surcharges at the end can find the copies of the parts they apply to.
void TprojectCopier::CopyCalc(TCopyData* kopieRegister, bool snel) {
  TBaseCalc* bronCalc = bron_->GetCalc();
  // Loaded before its main parts are counted and copied below.
  bronCalc->load();
  doel_->SetCalcSoort(bron_->GetCalcSoort());
  TBaseCalc* doelCalc = doel_->GetCalc();
  Registreer(kopieRegister, bronCalc, doelCalc);
  doel_->update();

  if (Houdt(VerschilBouwplaatsFactoren)) doelCalc->CopyBouwplaatsFactoren(*bronCalc);
  // The choices are nested: without main parts no parts are copied, and without parts no lines,
  // whatever the other bits say.
  if (Wat(KopieHoofdprojectdelen)) {
    for (int h = 0; h < bronCalc->HoofdProjectdeelCount(); ++h) {
      THoofdProjectdeel* bronHoofd = bronCalc->GetHoofdProjectdeel(h);
      auto* hoofd = new THoofdProjectdeel(-1, true);
      hoofd->Assign(bronHoofd);
      doelCalc->AddHoofdProjectdeel(hoofd, true);
      Registreer(kopieRegister, bronHoofd, hoofd);
      if (!Wat(KopieProjectdelen)) continue;
      for (int i = 0; i < bronHoofd->ProjectdeelCount(); ++i)
        hoofd->AddProjectdeel(CopyDeel(*bronHoofd->GetProjectdeel(i), *doelCalc, kopieRegister),
                              true);
    }
  }
  // Must follow the loop above: a part that is not registered yet would not be found, and its
  // surcharge would land on the whole calculation.
  if (Wat(KopieToeslagen)) CopyToeslagen(*bronCalc, *doelCalc, kopieRegister);
  if (snel) return;

  // Passes the current mode back in, so the reset does not switch copy mode. It comes after
  // CopyToeslagen, which has done its last lookup by then.
  if (kopieRegister != nullptr) kopieRegister->Reset(kopieRegister->IsCopyMode());
  doelCalc->update();
  doel_->StoreAllTotals();
}

// The type of the part decides the way, not the kind of calculation: a Tprojectdeel is cloned
// whole and then pruned, any other part is made new by the target calculation and filled field by
// field. The caller adds the returned part to its main part.
TBaseProjectDeel* TprojectCopier::CopyDeel(TBaseProjectDeel& deel, TBaseCalc& calc,
                                           TCopyData* kopieRegister) {
  TBaseProjectDeel* kopie = nullptr;
  if (auto* vol = dynamic_cast<Tprojectdeel*>(&deel)) {
    // The clone takes the lines with all they hold; what was not chosen goes.
    auto* volKopie = static_cast<Tprojectdeel*>(vol->Clone().release());
    kopie = volKopie;
    if (!Wat(KopieRegels)) {
      volKopie->RemoveAllRegels();
    } else {
      // The bits for operations and measured parts count only when lines are kept, and only for
      // this type of part.
      for (int r = 0; r < volKopie->RegelCount(); ++r) {
        TProjectDeelRegel* regel = volKopie->GetRegel(r);
        if (!Wat(KopieBewerkingen)) regel->RemoveAllBewerkingen(false);
        if (!Wat(KopieMeetstaat)) regel->RemoveAllConcrBouwdelen(false);
      }
    }
  } else {
    kopie = calc.CreateProjectdeel();
    kopie->SetName(deel.GetName());
    kopie->SetOrigin(deel.GetOrigin());
    // The quantity multiplies the part's total: a copy without it would
    // price the part differently.
    kopie->SetAantal(deel.GetAantal());
    if (Wat(KopieRegels)) {
      deel.CopyRegelsTo(kopie);
      // A quick line's clone has no quantity of its own; the copy would
      // count each line once.
      for (int r = 0; r < kopie->RegelCount(); ++r)
        kopie->GetRegelElt(r)->SetAantal(deel.GetRegelElt(r)->GetAantal());
    }
    // Registered by hand, because this copy was not made by cloning the part.
    Registreer(kopieRegister, &deel, kopie);
  }
  kopie->SetBeschrijving(deel.GetBeschrijving());
  return kopie;
}

void TprojectCopier::CopyToeslagen(TBaseCalc& bronCalc, TBaseCalc& doelCalc,
                                   TCopyData* kopieRegister) {
  // Clears the target first, so that it ends up with the source's surcharges alone.
  doelCalc.RemoveAllToeslagen(true);
  for (int i = 0; i < bronCalc.ToeslagCount(); ++i) {
    TToeslag* bron = bronCalc.GetToeslag(i);
    // Made from the run-time class of the source, so a derived surcharge keeps its type; id -1
    // marks it as not stored yet.
    auto* kopie = static_cast<TToeslag*>(NewIdObject(bron->ClassType(), -1, true));
    kopie->Assign(bron);
    // Stays null when there is no register, when the surcharge has no target, or when the register
    // holds no calculation element for it.
    TCalcElt* doel = nullptr;
    if (kopieRegister != nullptr && bron->GetDoel() != nullptr)
      doel = dynamic_cast<TCalcElt*>(kopieRegister->GetKopie(bron->GetDoel()));
    // A surcharge whose part stayed behind would still point into the
    // earlier project: it applies to the new calculation as a whole.
    kopie->SetDoel(doel != nullptr ? doel : &doelCalc);
    doelCalc.AddToeslag(kopie, true);
  }
}

// Looks up the norm for building part, operation and article, where the article may be null. An
// operation without a norm keeps the copied time, and an equal time is not written again.
void TprojectCopier::NormTijdenUitNormBoek() {
  for (TconcrBewerking* bewerking : visitor_.bewerkingen) {
    const TConcrArtikel* concr = bewerking->GetConcrArtikel();
    TNorm* norm = NormNu(bewerking->GetBouwdeel(), bewerking->GetBewerking(),
                         concr != nullptr ? concr->GetArtikel() : nullptr);
    if (norm != nullptr && NormVerschilt(bewerking->GetNormTijd(), norm->GetTijd()))
      bewerking->SetNormTijd(norm->GetTijd());
  }
}

void TprojectCopier::PrijzenUitCatalogus() {
  TSessionCatalogue& session = SessionCatalogue();
  for (TConcrArtikel* artikel : visitor_.artikelen) {
    const TArtikel* bron = artikel->GetArtikel();
    // Fetched again by id, so that the price comes from the session's catalogue and not from the
    // article object the copy refers to. An article that is no longer found there, or has no
    // price, keeps the copied prices.
    TArtikel* nu = bron != nullptr ? session.GetArtikelById(bron->GetID()) : nullptr;
    if (nu == nullptr || nu->GetPrijs() == nullptr) continue;
    // Purchase and sales price are compared separately, so one can change while the other stays.
    for (int soort : {PrijsInkoop, PrijsVerkoop}) {
      const TMoney prijs = nu->GetPrijs()->GetPrijs(soort);
      if (!MoneyEqual(artikel->GetPrijs(soort), prijs)) artikel->SetPrijs(soort, prijs);
    }
  }
}

void TprojectCopier::NormVerbruikUitNormBoek() {
  for (TConcrArtikel* artikel : visitor_.artikelen) {
    TconcrBewerking* bewerking = artikel->GetConcrBewerking();
    // The operation supplies two of the three keys of the norm lookup, so an article without one
    // keeps its copied consumption.
    if (bewerking == nullptr) continue;
    TNorm* norm =
        NormNu(bewerking->GetBouwdeel(), bewerking->GetBewerking(), artikel->GetArtikel());
    // The norm holds consumption in ten-thousandths and the article as a plain number, so both are
    // compared as ten-thousandths: a norm of 12500 is written to the article as 1.25.
    if (norm != nullptr &&
        NormVerschilt(TienDuizendsten(artikel->GetNormVerbruik()), norm->GetVerbruik()))
      artikel->SetNormVerbruik(static_cast<double>(norm->GetVerbruik()) / 10000.0);
  }
}
