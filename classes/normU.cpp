// Norms: their kinds, texts and colours, the substrate lists with their hash
// and forbidden norms, and the cache that loads a substrate once.
#include "classes/normU.h"

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "classes/ports/normStore.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/dutchCollation.h"
#include "classes/eenheidU.h"
#include "classes/formuleU.h"

namespace {

// "Onbekend" as a unit text.
const char* const kOnbekend = "onbekend";

}  // namespace

// ---- Norm-value sources ----

uint8_t NormTijdBronFromCode(int code) {
  // Codes and enum values differ: code 1 gives BronCalculatie, whose own value is 0. Any code
  // other than 1 or 2, so also 0 and -1, ends as BronOnbekend.
  if (code == 1) return BronCalculatie;
  if (code == 2) return BronNormboek;
  return BronOnbekend;
}

// Inverse of NormTijdBronFromCode for the three sources. A value outside the enum is written as -1
// and therefore reads back as BronOnbekend.
int NormTijdBronToCode(uint8_t bron) {
  if (bron == BronCalculatie) return 1;
  if (bron == BronNormboek) return 2;
  return -1;
}

std::string NormTijdBronCodeAsString(uint8_t bron) {
  return std::to_string(NormTijdBronToCode(bron));
}

// ---- TBaseNorm ----

void TBaseNorm::SetArtikelSoort(TNamedIdObject* soort) {
  // No article is a valid choice, so nullptr passes; anything else must be one of the two group
  // classes, because ArtikelGroepenVanNormen handles just those.
  ZYL_ASSERT(soort == nullptr || Is<TArtikelGroep>(soort) || Is<THoofdArtikelGroep>(soort),
             "de soort artikel van een norm moet een (hoofd)artikelgroep zijn");
  artikel_ = soort;
}

// Setting the same operation again returns early, so the norm isn't marked for saving without a
// real change. The building part and formula setters follow the same rule.
void TBaseNorm::SetBewerking(TBewerking* bewerking) {
  if (bewerking == bewerking_) return;
  bewerking_ = bewerking;
  SetNeedsSaving(true);
}

void TBaseNorm::SetBouwdeel(TBouwdeel* bouwdeel) {
  if (bouwdeel == bouwdeel_) return;
  bouwdeel_ = bouwdeel;
  SetNeedsSaving(true);
}

void TBaseNorm::SetFormule(TFormule* formule) {
  if (formule == formule_) return;
  formule_ = formule;
  SetNeedsSaving(true);
}

// The id object's part is copied from whatever object comes in; the norm fields follow only if it
// is a norm. They are assigned directly, bypassing the setters, so they set no needs-saving mark.
// The formula isn't taken over here; TNorm::Assign does that.
void TBaseNorm::Assign(const TIDObject* other) {
  TIDObject::Assign(other);
  const auto* norm = dynamic_cast<const TBaseNorm*>(other);
  if (norm == nullptr) return;
  SetOrigin(norm->GetOrigin());
  bewerking_ = norm->bewerking_;
  bouwdeel_ = norm->bouwdeel_;
  artikel_ = norm->artikel_;
  extraSleutel_ = norm->extraSleutel_;
}

// ---- TNorm ----

void TNorm::SetVerbruikEenheid(TUnit* unit) {
  if (unit == verbruikEenheid_) return;
  verbruikEenheid_ = unit;
  SetNeedsSaving(true);
}

void TNorm::SetTijdBron(uint8_t bron) {
  if (bron == tijdBron_) return;
  tijdBron_ = bron;
  SetNeedsSaving(true);
}

void TNorm::SetVerbruikBron(uint8_t bron) {
  if (bron == verbruikBron_) return;
  verbruikBron_ = bron;
  SetNeedsSaving(true);
}

// A missing formula and a result class without a unit text both give "onbekend". The class is
// tested before its text is asked for.
std::string TNorm::EenheidTekst() const {
  TFormule* formule = GetFormule();
  if (formule == nullptr) return kOnbekend;
  TClass result = formule->GetResultClass();
  return HeeftResultAfmetingEenheidTekst(result) ? GetResultAfmetingEenheidTekst(result)
                                                 : kOnbekend;
}

// The stored amount is scaled by 10000: 2500 with unit "liter" and a formula in m2 gives
// "0,25liter/m2". Without a consumption unit only the amount and the result unit remain.
std::string TNorm::GetNormTekst() const {
  if (verbruik_ == NormNietGezet) return "geen";
  return MoneyToStr2(verbruik_) + (verbruikEenheid_ ? verbruikEenheid_->GetName() : "") + "/" +
         EenheidTekst();
}

void TNorm::Assign(const TIDObject* other) {
  const auto* norm = dynamic_cast<const TNorm*>(other);
  ZYL_ASSERT(norm != nullptr, "TNorm.Assign van een " + other->ClassName());
  TBaseNorm::Assign(other);
  verbruikEenheid_ = norm->verbruikEenheid_;
  tijd_ = norm->tijd_;
  tijdBron_ = norm->tijdBron_;
  verbruik_ = norm->verbruik_;
  verbruikBron_ = norm->verbruikBron_;
  // Directly: a copy is no change of the formula.
  const bool needsSaving = NeedsSaving();
  // The setter is virtual, so an override still sees the new formula. It may mark the norm as
  // changed, which is why the earlier flag is put back afterwards.
  SetFormule(norm->GetFormule());
  SetNeedsSaving(needsSaving);
}

// ---- TProgNorm and its kinds ----

int TProgNorm::NormSoort() const {
  // Each concrete kind overrides this with the code that NormClassVanCode maps back to its class.
  // Zero is no valid kind code.
  ZYL_ASSERT(false, Format("Deze functie moet override worden. ClassName: %s", ClassName()));
  return 0;
}

void TProgNorm::savenew() {
  ShowMessageBeep("TPrognorm.saveNew");
  TNorm::savenew();
}

// Only a changed norm gives the message; an update without changes passes on to TNorm silently.
// TUserNorm overrides this together with savenew, since user norms are really stored.
void TProgNorm::update() {
  if (NeedsSaving()) ShowMessageBeep("Tprognorm.update");
  TNorm::update();
}

// The consumption unit decides here, not the amount: a unit without a known quantity still gives a
// text such as "onbekend/m2".
std::string TUnknownNorm::GetNormTekst() const {
  if (GetVerbruikEenheid() == nullptr) return "geen";
  return std::string(kOnbekend) + "/" + EenheidTekst();
}

// Takes a snapshot of the program norm. Right after linking, time and consumption equal those of
// the program norm, so both "gewijzigd" tests answer false until one of them is set to another
// value. A later change in the program norm isn't followed.
void TUserNorm::SetProgNorm(TProgNorm* norm) {
  ZYL_ASSERT(norm != nullptr && !Is<TUserNorm>(norm),
             "een gebruikersnorm kan geen gebruikersnorm overschrijven");
  progNorm_ = norm;
  SetTijd(norm->GetTijd());
  SetVerbruik(norm->GetVerbruik());
  SetFormule(norm->GetFormule());
  SetBewerking(norm->GetBewerking());
  SetBouwdeel(norm->GetBouwdeel());
  SetArtikelSoort(norm->GetArtikelSoort());
  SetExtraSleutel(norm->GetExtraSleutel());
  SetVerbruikEenheid(norm->GetVerbruikEenheid());
}

// Compares current values instead of remembering an edit: with a program time of 50000, setting
// 60000 answers true and setting 50000 again answers false. Without a linked program norm nothing
// counts as changed.
bool TUserNorm::IsNormTijdGewijzigd() const {
  return progNorm_ != nullptr && GetTijd() != progNorm_->GetTijd();
}

bool TUserNorm::IsVerbruikGewijzigd() const {
  return progNorm_ != nullptr && GetVerbruik() != progNorm_->GetVerbruik();
}

// Calls TIDObject::savenew directly, because the one in TProgNorm would show the message meant for
// norms the program doesn't write. The id must still be -1, the mark of a norm not stored yet.
void TUserNorm::savenew() {
  ZYL_ASSERT(GetID() == -1, "TUserNorm.savenew van een opgeslagen norm");
  NormStore().SaveNewUserNorm(*this);
  TIDObject::savenew();
}

// A norm without an id is inserted even when it isn't marked as changed. A stored one reaches the
// store only when marked, and the mark is cleared afterwards.
void TUserNorm::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) NormStore().UpdateUserNorm(*this);
  SetNeedsSaving(false);
}

// ---- TConcrNorm ----

bool TConcrNorm::HeeftArtikel() const {
  // Turns false as soon as an article is chosen, unlike the version in TNorm, which looks at the
  // article group alone.
  return GetArtikelSoort() != nullptr && gekozenArtikel_ == nullptr;
}

void TConcrNorm::Assign(const TIDObject* other) {
  const auto* norm = dynamic_cast<const TConcrNorm*>(other);
  ZYL_ASSERT(norm != nullptr, "TConcrNorm.Assign van een " + other->ClassName());
  TNorm::Assign(other);
  gekozenArtikel_ = norm->gekozenArtikel_;
  normSoort_ = norm->normSoort_;
}

// ---- Lists ----

TBaseNorm* TBaseNormList::FindNormByKey(const TBouwdeel* bouwdeel, const TBewerking* bewerking,
                                        int32_t extraSleutel, const TNamedIdObject* artikel) {
  // Linear search that compares object pointers, not ids, so the arguments must be the same
  // instances the norms refer to. An article of nullptr matches only norms without an article
  // reference.
  for (TBaseNorm* norm : *this)
    if (norm->GetBewerking() == bewerking && norm->GetBouwdeel() == bouwdeel &&
        norm->GetArtikelSoort() == artikel && norm->GetExtraSleutel() == extraSleutel)
      return norm;
  return nullptr;
}

int TBewArtSoortList::IndexOf(const TBewerking* bewerking, const TNamedIdObject* artikel) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->GetBewerking() == bewerking && Get(i)->GetArtikelSoort() == artikel) return i;
  return -1;
}

void TBewArtSoortList::Sort() {
  // Compares by operation name alone and dereferences both operations, so a pair without an
  // operation can't be sorted.
  TTypedListOf<TBewArtSoort, TIdList>::Sort([](TBewArtSoort* a, TBewArtSoort* b) {
    return CompareNamesNl(a->GetBewerking()->GetName(), b->GetBewerking()->GetName());
  });
}

// ---- TondergrondNormListO ----

TondergrondNormListO::TondergrondNormListO(TnormContainer* container, Tondergrond* ondergrond)
    : container_(container), ondergrond_(ondergrond) {}

TondergrondNormListO::~TondergrondNormListO() = default;

void TondergrondNormListO::EnsureLoaded() {
  if (geladen_) return;
  // Set first, so that the steps below may ask again without effect.
  geladen_ = true;
  ZYL_ASSERT(container_ != nullptr, "normlijst van een ondergrond zonder container");
  // The order matters: the container fills the list first, as the pairs and the hash are both
  // derived from its norms. Norms added later appear in neither until RebuildPairs and BuildHash
  // run again.
  container_->LoadOndergrondNormen(*this);
  RebuildPairs();
  BuildHash();
}

// Several norms may share an operation and article reference and differ in building part; they
// give one pair. Clearing first makes the method repeatable.
void TondergrondNormListO::RebuildPairs() {
  pairs_.Clear();
  for (TBaseNorm* norm : *this)
    if (pairs_.IndexOf(norm->GetBewerking(), norm->GetArtikelSoort()) < 0)
      pairs_.Add(new TBewArtSoort(norm->GetBewerking(), norm->GetArtikelSoort()));
  pairs_.Sort();
}

TBaseNorm* TondergrondNormListO::GetForbiddenNorm(TBewerking* bewerking, TBouwdeel* bouwdeel,
                                                  int32_t extraSleutel, TNamedIdObject* artikel) {
  for (TBaseNorm* norm : forbidden_)
    if (norm->GetBewerking() == bewerking && norm->GetBouwdeel() == bouwdeel &&
        norm->GetArtikelSoort() == artikel)
      return norm;
  // The new norm goes into forbidden_, apart from the loaded norms, so it changes neither the
  // count, the pairs nor the hash.
  auto* norm = new TForbiddenNorm();
  norm->SetBewerking(bewerking);
  norm->SetBouwdeel(bouwdeel);
  norm->SetExtraSleutel(extraSleutel);
  norm->SetArtikelSoort(artikel);
  // The setters above marked the norm as changed; it is only an answer to a question and has
  // nothing to save.
  norm->SetNeedsSaving(false);
  // The list owns the norm, so callers may keep the pointer as long as this list lives but must
  // not delete it.
  forbidden_.Add(norm);
  return norm;
}

TBaseNorm* TondergrondNormListO::FindNormByKey(const TBouwdeel* bouwdeel,
                                               const TBewerking* bewerking, int32_t extraSleutel,
                                               const TNamedIdObject* artikel) {
  // The setters and GetForbiddenNorm take non-const pointers; the casts serve only to store these
  // pointers, and the objects aren't changed here.
  auto* bd = const_cast<TBouwdeel*>(bouwdeel);
  auto* bew = const_cast<TBewerking*>(bewerking);
  auto* art = const_cast<TNamedIdObject*>(artikel);
  // The hash is searched with a norm as its key, so a temporary one on the stack carries the four
  // key parts. It is never added to a list.
  TNorm probe;
  probe.SetBewerking(bew);
  probe.SetBouwdeel(bd);
  probe.SetExtraSleutel(extraSleutel);
  probe.SetArtikelSoort(art);
  if (TIDObject* found = hash_.Find(&probe)) return static_cast<TBaseNorm*>(found);
  return GetForbiddenNorm(bew, bd, extraSleutel, art);
}

// ---- TnormenCacheO, TnormContainer ----

TondergrondNormListO* TnormenCacheO::GetOndergrondNormen(Tondergrond* ondergrond) {
  // One list per substrate, recognised by its pointer. A list found here has already started
  // loading, so it is returned as it is.
  for (TondergrondNormListO* list : *this)
    if (list->GetOndergrond() == ondergrond) return list;
  auto* list = new TondergrondNormListO(container_, ondergrond);
  // Added before loading, so that a question about the same substrate during the load finds this
  // list instead of making a second one.
  Add(list);
  list->EnsureLoaded();
  return list;
}

TnormContainer::TnormContainer() : cache_(this) {}

TnormContainer::~TnormContainer() = default;

// A derived container must override this and add the substrate's norms to the list; EnsureLoaded
// calls it once per list.
void TnormContainer::LoadOndergrondNormen(TondergrondNormListO&) {
  ZYL_ASSERT(false, "LoadOndergrondNormen is niet geimplementeerd voor " + ClassName());
}

TondergrondNormListO* TnormContainer::GetOndergrondNormen(Tondergrond* ondergrond) {
  ZYL_ASSERT(ondergrond != nullptr, "normen van een ondergrond zonder ondergrond");
  return cache_.GetOndergrondNormen(ondergrond);
}

TBaseNorm* TnormContainer::GetNorm(TBewerking* bewerking, TBouwdeel* bouwdeel, int32_t extraSleutel,
                                   TNamedIdObject* artikel) {
  ZYL_ASSERT(bewerking != nullptr, "GetNorm zonder bewerking");
  // The operation determines the substrate, and the first question for it loads all its norms. A
  // key without a norm then comes back as a TForbiddenNorm, so callers test the class, not for
  // nullptr.
  TondergrondNormListO* list = GetOndergrondNormen(bewerking->GetOndergrond());
  ZYL_ASSERT(list != nullptr, "geen normlijst voor de ondergrond");
  return list->FindNormByKey(bouwdeel, bewerking, extraSleutel, artikel);
}

// The norms remain owned by the cached list, so the receiving list must not own its items. It
// isn't cleared first.
void TnormContainer::GetNormenVoorBouwdeel(TBouwdeel* bouwdeel, TBaseNormList& list) {
  TondergrondNormListO* normen = GetOndergrondNormen(bouwdeel->GetOndergrond());
  for (TBaseNorm* norm : *normen)
    if (norm->GetBouwdeel() == bouwdeel) list.Add(norm);
}

TBewArtSoort* TnormContainer::GetBewArtSoort(int i, Tondergrond* ondergrond) {
  // The index follows the order by operation name and runs from 0 to BewArtSoortCount - 1.
  return GetOndergrondNormen(ondergrond)->GetPairs().Get(i);
}

int TnormContainer::BewArtSoortCount(Tondergrond* ondergrond) {
  return GetOndergrondNormen(ondergrond)->GetPairs().Count();
}

int TnormContainer::NormCount(Tondergrond* ondergrond) {
  return GetOndergrondNormen(ondergrond)->Count();
}

// ---- Free routines ----

namespace {

struct TNormSoortInfo {
  TClass cls;
  const char* tekst;
  TColor kleur;
};

// Matches the exact class, not its ancestors: TConcrNorm and TProgNorm have no entry and give
// nullptr. The table is static, so the returned pointer stays valid.
const TNormSoortInfo* NormSoortInfo(TClass cls) {
  static const TNormSoortInfo table[] = {
      {TNormboekNorm::StaticClass(), "Normboek norm", RGBColor(101, 197, 130)},
      {TAfgeleideNorm::StaticClass(), "Afgeleide norm", RGBColor(180, 255, 180)},
      {TForbiddenNorm::StaticClass(), "Verboden norm", RGBColor(255, 140, 120)},
      {TUnknownNorm::StaticClass(), "Onbekende norm", RGBColor(128, 196, 255)},
      {TUserNorm::StaticClass(), "Gebruikersnorm", RGBColor(180, 180, 0)},
  };
  for (const TNormSoortInfo& info : table)
    if (info.cls == cls) return &info;
  return nullptr;
}

}  // namespace

// The codes must stay equal to what NormSoort returns in each class.
TClass NormClassVanCode(int code) {
  switch (code) {
    case 1:
      return TNormboekNorm::StaticClass();
    case 2:
      return TAfgeleideNorm::StaticClass();
    case 3:
      return TForbiddenNorm::StaticClass();
    case 4:
      return TUnknownNorm::StaticClass();
    case 5:
      return TUserNorm::StaticClass();
    default:
      return nullptr;
  }
}

std::string NormSoortTekst(TClass cls) {
  const TNormSoortInfo* info = NormSoortInfo(cls);
  return info ? info->tekst : "";
}

std::string NormSoortTekstVan(const TBaseNorm* norm) {
  return norm ? NormSoortTekst(norm->ClassType()) : "";
}

TColor GetNormKleur(TClass cls) {
  const TNormSoortInfo* info = NormSoortInfo(cls);
  return info ? info->kleur : TColor{14215660};
}

// Only a linked user norm has colours that differ per column; any other norm or column gets the
// colour of its class. The norm must not be nullptr.
TColor GetNormCelKleur(const TBaseNorm* norm, int column) {
  const auto* user = dynamic_cast<const TUserNorm*>(norm);
  if (user == nullptr || user->GetProgNorm() == nullptr || (column != 0 && column != 2))
    return GetNormKleur(norm->ClassType());
  const TColor userKleur = GetNormKleur(TUserNorm::StaticClass());
  // An unchanged time shows the colour of the program norm beneath. The recursion ends after one
  // step, since SetProgNorm refuses a user norm as program norm.
  if (column == 0)
    return user->IsNormTijdGewijzigd() ? userKleur : GetNormCelKleur(user->GetProgNorm(), 0);
  // An unchanged consumption gets a fixed colour, not that of the program norm as in the time
  // column.
  return user->IsVerbruikGewijzigd() ? userKleur : TColor{8454143};
}

// One norm without a formula among norms with one also counts as a difference. A nullptr result
// thus doesn't tell an empty list, differing formulas and no formulas apart.
TFormule* GemeenschappelijkeFormule(const TBaseNormList& list) {
  if (list.IsEmpty()) return nullptr;
  TFormule* formule = list.Get(0)->GetFormule();
  for (TBaseNorm* norm : list)
    if (norm->GetFormule() != formule) return nullptr;
  return formule;
}

// A norm without an article reference fails both casts and adds nothing.
void ArtikelGroepenVanNormen(const TBaseNormList& list, TArtikelGroepList& groups) {
  for (TBaseNorm* norm : list) {
    TNamedIdObject* soort = norm->GetArtikelSoort();
    if (auto* groep = dynamic_cast<TArtikelGroep*>(soort))
      groups.Add(groep);
    else if (auto* hoofdgroep = dynamic_cast<THoofdArtikelGroep*>(soort))
      GroepenVanHoofdgroep(hoofdgroep, groups);
  }
  // Works on the whole list, so groups the caller had already put in it are made unique too.
  groups.RemoveDoubles();
}

void AddFormulesVanNormen(const TBaseNormList& list, TBouwdeel* bouwdeel) {
  for (TBaseNorm* norm : list) {
    TFormule* formule = norm->GetFormule();
    // Norms of other building parts are skipped, so the caller may pass a mixed list.
    if (norm->GetBouwdeel() != bouwdeel || formule == nullptr) continue;
    // Compared by id, and asked again for each norm, so a formula shared by several norms is added
    // once.
    if (!bouwdeel->HoldsFormule(formule->GetID())) bouwdeel->AddFormule(formule);
  }
}

void FindNormenVoor(const TNormHash& hash, const TBouwdeel* bouwdeel, const TBewerking* bewerking,
                    TBaseNormList& list) {
  // The bucket key is made from the ids of operation and building part only, which is why norms
  // for different articles are found together.
  const TIdList* bucket = hash.Bucket(TNormHash::KeyOf(IdOf(bewerking), IdOf(bouwdeel)));
  if (bucket == nullptr) return;
  for (TIDObject* item : *bucket) {
    auto* norm = static_cast<TBaseNorm*>(item);
    // Different pairs can share a bucket, so the operation and building part themselves are
    // checked again.
    if (norm->GetBewerking() == bewerking && norm->GetBouwdeel() == bouwdeel) list.Add(norm);
  }
}
