// The project: construction with the session's defaults, the change-checked
// setters, the stored totals and the project price, the document folder, the
// persistence protocol, closing, visiting and the project lists' sorts.
#include "classes/projectU.h"

#include <filesystem>
#include <functional>
#include <system_error>

#include "All/XStringList.h"
#include "All/versionU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "classes/Glas/glasPrijsCalculatorU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/classIdU.h"
#include "classes/errorVisitorU.h"
#include "classes/factuurHandlerU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/objectStore.h"
#include "classes/ports/photoStore.h"
#include "classes/ports/projectStore.h"
#include "classes/profielU.h"
#include "classes/veldRegels.h"
#include "classes/visitorU.h"
#include "platform/folderRights.h"
#include "platform/removeTree.h"

namespace {

const char* const kOnbekend = "Onbekend";

// The hourly wages and stored totals sit in two-element arrays, so the price kind doubles as the
// index. Anything but 0 (purchase) or 1 (sale) would reach outside them.
void CheckKind(int kind) {
  ZYL_ASSERT(kind == 0 || kind == 1, "ongeldige prijssoort");
}

// Dates compare by calendar day.
void SetIfOtherDay(TDateTime date, TDateTime& field, TIDObject* owner) {
  // A difference in time alone is dropped. Setting 17:00 over a stored 09:00 of the same day
  // leaves both the field and the owner's changed mark as they were.
  if (SameDay(date, field)) return;
  field = date;
  owner->SetNeedsSaving(true);
}

// A date that is not valid becomes an empty text, so the value still fills its place in the
// positional XML list.
std::string YMDOrEmpty(TDateTime date) {
  return IsValidDate(date) ? DateToYMDText(date) : "";
}

}  // namespace

// ---- Construction ----

TProject::TProject(bool withDefaults) : TProjectPart(-1, true) {
  SetOrigin(OriginGebruiker);
  listeners_ = std::make_unique<TNotifyEventListO>();
  startdatum_ = Now();
  // Copied from startdatum_ rather than read from the clock again, so a new project starts with
  // two identical moments.
  laatstGeopend_ = startdatum_;
  klant_ = std::make_unique<TKlant>();
  klant_->SetOwner(this);
  // The work order exists from construction on. Methods such as UpdateVerbruikBedragen, CheckParts
  // and CloseProject use GetOrder() without a null test and depend on this.
  CreateOrder();
  glasPrijsCalculator_ = std::make_unique<TGlasPrijsCalculator>(this);
  if (gDataStores.photos != nullptr)
    fotoHandler_ = gDataStores.photos->NewProjectFotoHandler(*this);
  if (gDataStores.objects != nullptr)
    version_ = TprojectVersion::CreateWithNumber(gDataStores.objects->GetDbVersion());
  // SetDefaults is virtual, but during this constructor the call reaches TProject's own version,
  // not an override in a derived class. That is why TEmptyProject passes false as well as
  // overriding the method.
  if (withDefaults) SetDefaults();
}

// The body runs before the members are destroyed, so listeners_ can still be walked here. Of the
// registered elements only surcharge handlers are told; other listeners are skipped by the casts.
TProject::~TProject() {
  // Listeners that outlive the project must not call back into it.
  for (TnotifyEventClass* listener : *listeners_)
    if (auto* remove = dynamic_cast<TRemoveListener*>(listener))
      if (auto* handler = dynamic_cast<TprojectToeslagenHandler*>(remove->Element()))
        handler->ProjectGone();
}

void TProject::SetDefaults() {
  // Without a session (a tool, a test) a new project starts from zero.
  if (gSessionRoles.settings == nullptr) return;
  // The values go through the setters, so they follow the same change check as a user's edit. A
  // default equal to the initial 0 is no change.
  SetUurloon(0, gSessionRoles.settings->GetStandaardUurloon(0));
  SetUurloon(1, gSessionRoles.settings->GetStandaardUurloon(1));
  SetPercMatKosten(gSessionRoles.settings->GetStandaardPercMatKosten());
  SetBtwPerc(gSessionRoles.settings->GetBtwPercentage());
}

// The list class depends on ownership alone; each child group gets the same kind of list.
TClass TProject::ChildListClass(int group, bool owning) const {
  (void)group;
  return owning ? TPrjCompListO::StaticClass() : TPrjCompList::StaticClass();
}

// ---- Parts ----

TProjectPart* TProject::FindPart(TClass cls) const {
  // Parts live in child group 0 and are found by class, so there is no separate pointer to keep in
  // step when one is replaced. The result is null when no such part exists.
  return static_cast<TProjectPart*>(FindChildOfClass(0, cls));
}

void TProject::CreateOrder() {
  // A second work order is refused, whereas CreateMeerWerk quietly keeps the part that is already
  // there.
  ZYL_ASSERT(FindPart(TOrder::StaticClass()) == nullptr, "het project heeft al een werkbon");
  AddChild(0, new TOrder(-1, this), false);
}

void TProject::CreateMeerWerk() {
  if (FindPart(TMeerWerk::StaticClass()) != nullptr) return;
  AddChild(0, new TMeerWerk(-1, this), false);
}

TOrder* TProject::GetOrder() {
  return static_cast<TOrder*>(FindPart(TOrder::StaticClass()));
}

TMeerWerk* TProject::GetMeerWerk() {
  // Asking for the extra work can add a part to the project. Code that must not do so looks it up
  // with FindPart, as StoreAllTotals does.
  CreateMeerWerk();
  return static_cast<TMeerWerk*>(FindPart(TMeerWerk::StaticClass()));
}

// For callers that cannot go on without a calculation. Where its absence is normal, as with time
// and material work or kind 3, use GetCalcOf and test for null.
TBaseCalc* TProject::GetCalc() {
  TBaseCalc* calc = GetCalcOf();
  ZYL_ASSERT(calc != nullptr, "project zonder calculatie");
  return calc;
}

TBaseCalc* TProject::GetCalcOf() {
  return static_cast<TBaseCalc*>(FindPart(TBaseCalc::StaticClass()));
}

void TProject::SetCalc(std::unique_ptr<TBaseCalc> calc) {
  ZYL_ASSERT(calc != nullptr, "SetCalc zonder calculatie");
  // Loops until the lookup finds nothing, so the new calculation becomes the single one in the
  // group. FindPart could otherwise keep answering an old one.
  while (TBaseCalc* old = GetCalcOf())
    ExtractChild(0, old);  // freed here: a replaced calculation is dropped
  ZYL_ASSERT(GetCalcOf() == nullptr, "er blijft een calculatie over");
  // The kind must be read before release() below, which leaves calc empty.
  const int kind = CalcClassToSoort(calc->ClassType());
  AddChild(0, calc.release(), false);
  // Keeps calcSoort_ in step with the part just added. Replacing a calculation by another of the
  // same kind changes nothing in this field.
  SetIfChanged(static_cast<uint8_t>(kind), calcSoort_, this);
}

void TProject::SetCalcSoort(int kind) {
  // Asking for the current kind leaves the existing calculation and its contents alone. Any other
  // kind discards them, so callers must not use this as a harmless refresh.
  if (kind == calcSoort_) return;
  while (TBaseCalc* old = GetCalcOf())
    ExtractChild(0, old);
  // Kind 3 stands for no calculation: the old part is gone and just the number is recorded. It is
  // also the value a new project starts with.
  if (kind == 3) {
    SetIfChanged(static_cast<uint8_t>(3), calcSoort_, this);
    return;
  }
  // The project is handed to the factory, and this method itself neither adds the result nor sets
  // calcSoort_. The id -1 marks a calculation that is not stored yet, which SaveCalc later answers
  // with savenew.
  TBaseCalc* calc = CreateCalcVanSoort(this, kind, -1);
  ZYL_ASSERT(calc != nullptr && calc->GetCalcSoort() == kind,
             Format("geen calculatie van soort %d", kind));
}

TProjectPart* TProject::GetPart(int which) {
  if (which == 0) return GetCalcOf();
  if (which == 1) return GetOrder();
  return nullptr;
}

TFactuurHandler* TProject::GetFactuurHandler() {
  // Made at the first request, so the result is not null. Code that should act just on an existing
  // handler, such as SetBtwPerc and update, tests the member directly instead.
  if (factuurHandler_ == nullptr) factuurHandler_ = std::make_unique<TFactuurHandler>(this);
  return factuurHandler_.get();
}

std::unique_ptr<TFactuurHandler> TProject::SetFactuurHandler(
    std::unique_ptr<TFactuurHandler> handler) {
  // The new handler gets its owner before it is put in place. Passing null is allowed and leaves
  // the project without one until GetFactuurHandler makes a fresh one.
  if (handler != nullptr) handler->SetOwner(this);
  // After the swap the parameter holds the previous handler, which is returned so the caller owns
  // it and can put it back later.
  std::swap(handler, factuurHandler_);
  return handler;
}

// ---- Setters ----

void TProject::SetProjectState(uint8_t state) {
  SetIfChanged(state, projectstate_, this);
}

void TProject::SetProfiel(Tprofiel* profiel) {
  SetIfChanged(profiel, profiel_, this);
}

void TProject::SetRegiewerk(bool flag) {
  SetIfChanged(flag, regiewerk_, this);
}

void TProject::SetBtwPerc(TMoney percentage) {
  // Leaves before the invoices are told, so setting the same rate again does not make them
  // recompute.
  if (percentage == btwperc_) return;
  // The rate is stored before the handler is notified, so whatever it reads from the project is
  // already the new percentage.
  SetIfChangedCurr(percentage, btwperc_, this);
  // The VAT of unsent invoices follows the rate.
  if (factuurHandler_ != nullptr) factuurHandler_->BtwPercentageGewijzigd();
}

void TProject::SetPercMatKosten(TMoney percentage) {
  SetIfChangedCurr(percentage, percmatkosten_, this);
}

void TProject::SetKorting(TMoney korting) {
  // Rounding comes before the comparison. With 12.34 stored, an entry of 12.344 rounds to the same
  // amount and does not mark the project changed.
  SetIfChangedCurr(RoundMoneyToCents(korting), korting_, this);
}

void TProject::SetRedenKorting(const std::string& reden) {
  SetIfChangedStr(reden, redenKorting_, this);
}

void TProject::SetOmschrijving(const std::string& text) {
  SetIfChangedStr(text, omschrijving_, this);
}

void TProject::SetStartDatum(TDateTime date) {
  SetIfOtherDay(date, startdatum_, this);
}

void TProject::SetAanbestedingDatum(TDateTime date) {
  SetIfOtherDay(date, aanbestedingDatum_, this);
}

void TProject::SetUitvoerDatum(TDateTime date) {
  SetIfOtherDay(date, uitvoerdatum_, this);
}

void TProject::SetInArchief(bool flag) {
  SetIfChanged(flag, inArchief_, this);
}

void TProject::SetTelefoon(const std::string& text) {
  SetIfChangedStr(text, telefoon_, this);
}

void TProject::SetContactpersoonNaam(const std::string& text) {
  SetIfChangedStr(text, contactNaam_, this);
}

void TProject::SetContactpersoonTel(const std::string& text) {
  SetIfChangedStr(text, contactTel_, this);
}

void TProject::SetContactpersoonEmail(const std::string& text) {
  SetIfChangedStr(text, contactEmail_, this);
}

void TProject::SetWerkStraat(const std::string& text) {
  // The work address is one array: 0 street, 1 PO box, 2 PO-box postcode, 3 postcode, 4 place, 5
  // country. The getters, SetWerkAdres, Assign and the XML values all rely on these positions.
  SetIfChangedStr(text, werk_[0], this);
}

void TProject::SetWerkPostbus(const std::string& text) {
  SetIfChangedStr(text, werk_[1], this);
}

void TProject::SetWerkPostbusPostcode(const std::string& text) {
  SetIfChangedStr(text, werk_[2], this);
}

void TProject::SetWerkPostcode(const std::string& text) {
  SetIfChangedStr(text, werk_[3], this);
}

void TProject::SetWerkPlaats(const std::string& text) {
  SetIfChangedStr(text, werk_[4], this);
}

void TProject::SetWerkLand(const std::string& text) {
  SetIfChangedStr(text, werk_[5], this);
}

void TProject::SetWerkAdres(const std::string& straat, const std::string& postbus,
                            const std::string& postbusPostcode, const std::string& postcode,
                            const std::string& plaats, const std::string& land) {
  // The order here must match the positions in werk_, since the loop copies by index. Each text is
  // compared on its own.
  const std::string texts[6] = {straat, postbus, postbusPostcode, postcode, plaats, land};
  for (int i = 0; i < 6; ++i)
    SetIfChangedStr(texts[i], werk_[i], this);
}

TMoney TProject::GetUurloon(int kind) const {
  CheckKind(kind);
  return uurloon_[kind];
}

void TProject::SetUurloon(int kind, TMoney amount) {
  CheckKind(kind);
  SetIfChangedCurr(amount, uurloon_[kind], this);
}

void TProject::SetUurloonAsString(int kind, const std::string& text) {
  // The check answers a message, empty when the text is good. It runs before the conversion, so a
  // rejected text raises and the stored wage stays as it was.
  const std::string message = CheckUurloon(text);
  if (!message.empty()) throw EZylException(message);
  SetUurloon(kind, StrToMoney(TrimText(text)));
}

void TProject::SetOfferteNummer(int nummer) {
  SetIfChangedInt(nummer, offerteNummer_, this);
}

void TProject::AssignNewOfferteNummer() {
  // Checked before the number is drawn, so a project that already has one (anything but -1) does
  // not use up another from the running sequence.
  ZYL_ASSERT(offerteNummer_ == -1, "het project heeft al een offertenummer");
  SetOfferteNummer(SessionSettings().NextVolgnummer());
}

void TProject::SetMwAangenomen(bool flag) {
  SetIfChanged(flag, mwAangenomen_, this);
}

void TProject::SetMwAangenomenBedrag(TMoney amount) {
  SetIfChangedCurr(amount, mwAangenomenBedrag_, this);
}

void TProject::SetMwAangenomenRgl(const std::string& text) {
  SetIfChangedStr(text, mwAangenomenRgl_, this);
}

void TProject::SetLaatstGeopend(TDateTime date) {
  // When a project was opened changes nothing in it: the moment is written
  // on its own (StampLaatstGeopend), so opening and closing a project saves
  // nothing another workstation would then have to merge.
  laatstGeopend_ = date;
}

void TProject::StampLaatstGeopend() {
  // Writes the moment held in laatstGeopend_, so SetLaatstGeopend has to come first.
  ProjectStore().SetLaatstGeopend(*this);
}

bool TProject::GetMeerwerkAparteFactuur() {
  // Reading this setting makes the invoice handler when there is none yet, which is why the getter
  // is not const.
  return GetFactuurHandler()->GetMeerwerkAparteFactuur();
}

void TProject::SetMeerwerkAparteFactuur(bool flag) {
  GetFactuurHandler()->SetMeerwerkAparteFactuur(flag);
}

// ---- Stored totals ----

void TProject::SetCalcBedrag(int kind, TMoney amount) {
  CheckKind(kind);
  SetIfChangedCurr(amount, calcBedrag_[kind], this);
}

void TProject::SetVerbruikBedrag(int kind, TMoney amount) {
  CheckKind(kind);
  SetIfChangedCurr(amount, verbruik_[kind], this);
}

void TProject::SetMeerwerkBedrag(int kind, bool markChanged, TMoney amount) {
  CheckKind(kind);
  // With a null owner the total is still stored, but no object is marked as needing a save.
  SetIfChangedCurr(amount, meerwerk_[kind], markChanged ? this : nullptr);
}

TMoney TProject::GetCalcBedragMoney(int kind) const {
  CheckKind(kind);
  return calcBedrag_[kind];
}

float TProject::GetCalcBedrag(int kind) const {
  // The marker for a total not yet computed passes through unchanged and comes out as -1000.
  // Callers that add amounts up should take the TMoney variant and test it with IsNietBerekend.
  return static_cast<float>(static_cast<double>(GetCalcBedragMoney(kind)) / MoneyScale);
}

TMoney TProject::GetVerbruikBedragMoney(int kind) const {
  CheckKind(kind);
  return verbruik_[kind];
}

float TProject::GetVerbruikBedrag(int kind) const {
  return static_cast<float>(static_cast<double>(GetVerbruikBedragMoney(kind)) / MoneyScale);
}

float TProject::GetMeerwerkBedragFloat(int kind) const {
  CheckKind(kind);
  // Gives the stored total as it is, unlike GetMeerwerkBedrag, which puts the accepted amount in
  // its place for the sale kind.
  return static_cast<float>(static_cast<double>(meerwerk_[kind]) / MoneyScale);
}

TMoney TProject::GetMeerwerkBedrag(int kind) const {
  CheckKind(kind);
  // Acceptance fixes the sale side alone. The purchase side keeps the computed total, which may
  // still be the marker.
  if (kind == 1 && mwAangenomen_) return mwAangenomenBedrag_;
  return meerwerk_[kind];
}

// Time and material work counts its hours and goods as consumption, so it has no extra work.
// Accepted extra work counts even at an amount of 0; otherwise one computed, non-zero total of
// either kind is enough.
bool TProject::HasMeerwerk() const {
  if (regiewerk_) return false;
  if (mwAangenomen_) return true;
  for (TMoney amount : meerwerk_)
    if (!MoneyEqual(amount, 0) && !IsNietBerekend(amount)) return true;
  return false;
}

TMoney TProject::GetProjectPrijs(int meerwerkSoort, bool exclBtw) const {
  // A total that was never computed holds the -1000.00 marker; it adds
  // nothing, or an invoice would come out 1000.00 short.
  auto stored = [](TMoney amount) { return IsNietBerekend(amount) ? TMoney(0) : amount; };
  // With 5000.00 calculated and extra work not computed, the price is 5000.00. Once 250.00 is
  // accepted it becomes 5250.00, or 6352.50 with 21% VAT. A non-zero meerwerkSoort leaves the
  // extra work out. For time and material work that argument has no effect: the price is the
  // consumption total.
  TMoney price;
  if (regiewerk_)
    price = stored(verbruik_[1]);
  else if (meerwerkSoort == 0)
    price = stored(calcBedrag_[1]) + (mwAangenomen_ ? mwAangenomenBedrag_ : stored(meerwerk_[1]));
  else
    price = stored(calcBedrag_[1]);
  // Rounded before VAT is added, so the amount including VAT follows from the same cents that are
  // shown without it.
  price = RoundMoneyToCents(price);
  return exclBtw ? price : InclBtw(price, btwperc_);
}

// Where GetProjectPrijs counts an uncomputed total as nothing, the text stays empty, so a list
// does not show a partial price as if it were final.
std::string TProject::ProjectPrijsAsString(bool exclBtw) const {
  if (regiewerk_) {
    if (IsNietBerekend(verbruik_[1])) return "";
    return MoneyToStr(exclBtw ? verbruik_[1] : InclBtw(verbruik_[1], btwperc_));
  }
  if (IsNietBerekend(calcBedrag_[1]) || IsNietBerekend(meerwerk_[1])) return "";
  return MoneyToStr(GetProjectPrijs(0, exclBtw));
}

void TProject::StoreAllTotals() {
  // Each part writes its own totals back through the project's setters. Missing parts are skipped,
  // and the extra work is looked up rather than made, so this adds no part.
  if (TBaseCalc* calc = GetCalcOf()) calc->StoreTotalsInProject();
  if (TOrder* order = GetOrder()) order->StoreTotalsInProject();
  if (TProjectPart* meerwerk = FindPart(TMeerWerk::StaticClass())) meerwerk->StoreTotalsInProject();
}

void TProject::StoreCalcTotals(TBaseCalc& calc) {
  // Time and material work stores 0 here, not the marker: its calculation counts as computed and
  // contributes nothing.
  for (int kind = 0; kind <= 1; ++kind)
    SetCalcBedrag(kind, regiewerk_ ? 0 : calc.GetTotaalExclBtw(kind));
}

// Takes the totals from the work order after discount, for both kinds. The change-checked setter
// means that equal figures do not make the project need saving.
void TProject::UpdateVerbruikBedragen() {
  TOrder* order = GetOrder();
  for (int kind = 0; kind <= 1; ++kind)
    SetVerbruikBedrag(kind, order->GetTotaalNaKorting(kind));
}

void TProject::UpdateMeerwerk() {
  TMeerWerk* meerwerk = GetMeerWerk();
  // The extra work must be read before its totals are stored, or the project would receive the
  // sums of an unread part.
  meerwerk->load();
  meerwerk->StoreTotalsInProject();
}

// ---- Texts ----

std::string TProject::ProjectStateAsString() const {
  return ProjectStateToString(projectstate_);
}

std::string TProject::OfferteNummerAsString() const {
  // No number is shown as it is stored, without padding. A real number is filled to four digits,
  // so 37 becomes 0037.
  if (offerteNummer_ == -1) return "-1";
  return ZeroPad(offerteNummer_, 4);
}

std::string TProject::BtwPercAsString() const {
  return MoneyToStrDec(true, 2, btwperc_) + "%";
}

void TProject::KortingTexts(std::string& label, std::string& amount, std::string& sign) const {
  // A negative discount is an amount added to the price. A value of -12.50 gives Afronding, + and
  // 12.50, while 12.50 gives Korting, - and 12.50. Zero counts as a discount. The sign is returned
  // apart from the amount, which is therefore not negative.
  const bool korting = korting_ >= 0;
  label = korting ? "Korting" : "Afronding";
  sign = korting ? "-" : "+";
  amount = MoneyToStr(RoundMoneyToCents(korting ? korting_ : -korting_));
}

// ---- Customer copy ----

void TProject::SetKlant(const TKlant& klant) {
  klant_->Assign(&klant);
  // The id is set apart from the fields, so that the copy points to the same stored customer.
  // AssignKlant relies on that id to recognise him.
  klant_->SetID(klant.GetID());
}

void TProject::ReplaceKlant(const TKlant& klant) {
  // The old copy is freed here, so pointers obtained earlier from GetKlant end with it. The
  // argument must therefore be another object than the project's own copy, because it is read
  // after this line.
  klant_ = std::make_unique<TKlant>();
  klant_->SetOwner(this);
  SetKlant(klant);
}

void TProject::AssignKlant(const TKlant& klant) {
  // Refreshes the fields of the same customer. Changing to a different one goes through SetKlant,
  // which also takes over the id.
  ZYL_ASSERT(klant.GetID() == klant_->GetID(), "AssignKlant met een andere klant");
  klant_->Assign(&klant);
}

void TProject::SaveKlant() {
  ZYL_ASSERT(klant_ != nullptr && klant_->GetID() != -1, "SaveKlant zonder opgeslagen klant");
  // An unchanged copy costs no write. The mark is cleared after the store call, so a write that
  // raises leaves the copy still to be saved.
  if (!klant_->NeedsSaving()) return;
  ProjectStore().UpdateProjectKlant(*this);
  klant_->SetNeedsSaving(false);
}

// ---- Document folder ----

bool TProject::IsGeldigeMapCode(const std::string& code) {
  // These names would lead to the documents folder itself or its parent, not to a folder of this
  // project. RemoveProjectMap would then delete far more than one project.
  if (code.empty() || code == "." || code == "..") return false;
  // Read as unsigned char, so bytes from 0x80 up are not negative and do not fall under the
  // control-character test. Accented letters pass, while a/b and c:x are refused. Dots inside a
  // name, as in a..b, are allowed.
  for (unsigned char c : code)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return true;
}

std::string TProject::GetProjectMap(bool create) {
  // Checked before the code is joined to any path. An unusable code raises here even when the
  // caller does not ask to create the folder.
  if (!IsGeldigeMapCode(GetCode()))
    throw EZylException(Format("De projectcode %s kan geen mapnaam zijn", SingleQuoted(GetCode())));
  const std::string documenten = SessionProjects().GetDocumentenDir();
  if (documenten.empty()) throw EZylException("Er is geen map voor projectdocumenten ingesteld");
  const std::string folder = AddTrailingBackslash(documenten) + GetCode();
  if (create) {
    // The project's folder takes the documents folder's rights: in a folder
    // the office shares, every workstation writes its letters and photos.
    std::error_code error;
    if (!platform::MakeFolders(folder, error))
      throw EZylException(Format("Kan map %s niet aanmaken", SingleQuoted(folder)));
  }
  // The result ends in a separator, so callers such as GetFotoMap can append a name directly.
  // Without create the folder need not exist.
  return AddTrailingBackslash(folder);
}

std::string TProject::GetFotoMap() {
  // Composes the path without creating anything on disk.
  return GetProjectMap(false) + "fotos/";
}

void TProject::GetArchivedDocuments(TXStringList& list) {
  // A code that names no folder has no archive.
  if (!IsGeldigeMapCode(GetCode())) return;
  // The code was tested above because GetProjectMap raises for a bad one, while a project without
  // an archive should simply give an empty list. A missing documents folder setting still raises.
  const std::string folder = GetProjectMap(false);
  if (PhotoStore().ArchiefZipExists(folder)) PhotoStore().ListArchiefZip(folder, list);
}

int TProject::ArchivedDocumentCount() {
  // Reads the archive's listing again at each call, so callers in a loop should keep the number.
  TXStringList list;
  GetArchivedDocuments(list);
  return list.Count();
}

bool TProject::RemoveProjectMap() {
  if (!IsGeldigeMapCode(GetCode())) return false;
  // A link named like the project is removed as a link: what it points at
  // lies outside the documents folder.
  std::error_code error;
  // True requires that something was removed and that no error came up. A folder that did not
  // exist and one that was removed halfway both give false.
  return platform::RemoveTree(GetProjectMap(false), error) > 0 && !error;
}

// ---- Lock, invoices, listeners, checks ----

bool TProject::IsCalcLocked() {
  if (regiewerk_) return false;
  // A single child means that just the work order made at construction is there. Without a
  // calculation to edit, the project counts as locked; the null test below covers the case where
  // extra work was added too.
  if (ChildCount(0) == 1) return true;
  TBaseCalc* calc = GetCalcOf();
  return calc == nullptr || calc->IsLocked();
}

bool TProject::HeeftOnverstuurdeFacturen(int selection) {
  return GetFactuurHandler()->HeeftOnverstuurdeFacturen(selection);
}

bool TProject::HeeftVerstuurdInJaar(int jaar) {
  return GetFactuurHandler()->HeeftVerstuurdInJaar(jaar);
}

void TProject::AddRemoveListener(TNotifyEvent method, TObject* element) {
  // The list owns the listener. The element is kept as the key by which RemoveRemoveListeners
  // finds it again and by which the destructor recognises surcharge handlers.
  listeners_->Add(new TRemoveListener(std::move(method), element));
}

void TProject::RemoveRemoveListeners(TObject* element) {
  // Runs backwards because Delete shifts later entries down. Going forwards, deleting entry 1
  // would move entry 2 into its place and the loop would step over it.
  for (int i = listeners_->Count() - 1; i >= 0; --i) {
    auto* remove = dynamic_cast<TRemoveListener*>(listeners_->Get(i));
    if (remove != nullptr && remove->Element() == element) listeners_->Delete(i);
  }
}

void TProject::NotifyRemoved(TObject* element) {
  // Each listener is called, whoever registered it; the handler receives the removed element and
  // decides whether it concerns it. The count is read again at each turn, so listeners added
  // meanwhile are called too.
  for (int i = 0; i < listeners_->Count(); ++i)
    listeners_->Get(i)->Handler(element);
}

int TProject::CheckScope() const {
  // Time and material work is tested first, so its state does not matter. A quotation in state 0
  // has just its calculation checked; in any other state the consumption is checked as well.
  if (regiewerk_) return 2;
  if (projectstate_ != 0) return 3;
  return 1;
}

void TProject::CheckProject(int mode, TCheckResultaat& result) {
  CheckParts(CheckScope(), mode, result);
}

void TProject::CheckParts(int scope, int mode, TCheckResultaat& result) {
  // Cleared first, so a result object used before does not carry old errors into this check.
  result = TCheckResultaat();
  // Only the calculation and the consumption have checks; a letter that also
  // asks for the invoices (its third flag) gets those two.
  scope &= CheckCalculatie | CheckVerbruik;
  TErrorVisitor visitor(scope);
  if (scope & CheckCalculatie)
    if (TBaseCalc* calc = GetCalcOf()) calc->Accept(visitor);
  if (scope & CheckVerbruik) GetOrder()->Accept(visitor);
  result.aantalFouten = visitor.AantalNietGefilterd();
  // Leaves before the user interface is needed, so a check without remaining errors also works in
  // a session that has none.
  if (result.aantalFouten == 0) return;
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface");
  gSessionUI->ShowProjectErrors(visitor, *this, mode, scope);
  gSessionUI->FreeForms();
}

TClass TProject::GetResultatenFormClass() {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface");
  return gSessionUI->GetResultatenFormClass(*this);
}

void TProject::ShowProjectResultaten() {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface");
  gSessionUI->ShowResultaten(*this);
}

std::unique_ptr<TObject> TProject::CreateFacturenForm() {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface");
  return gSessionUI->CreateFacturenForm(*this);
}

// ---- XML ----

void TProject::GetXMLFields(std::vector<std::string>& names) {
  // Paired with GetXMLValues by position: both hold 46 entries, and a field added, moved or
  // dropped here must change at the same place there. Otherwise later values end up under the
  // wrong names.
  names = {"id",
           "code",
           "oms",
           "offertenummer",
           "klid",
           "klvoorvoegsel",
           "klnaam",
           "klcode",
           "klstraat",
           "klpostcode",
           "klplaats",
           "klfax",
           "klland",
           "kltelefoon",
           "kltelefoon2",
           "klmobiel",
           "klfktland",
           "klfktplaats",
           "klfktpostcode",
           "klfktstraat",
           "profielid",
           "profielnaam",
           "inarchief",
           "regiewerk",
           "calcclassid",
           "calcid",
           "projectstate",
           "startdatum",
           "aanbestedingDatum",
           "uitvoerdatum",
           "korting",
           "redenKorting",
           "werkstraat",
           "werkpostcode",
           "werkplaats",
           "werkland",
           "werkpostbus",
           "uurlooninkoop",
           "uurloonverkoop",
           "contactpersoonnaam",
           "contactpersoontel",
           "contactpersoonemail",
           "mineenhsimpelglas",
           "mineenhnietsimpelglas",
           "percmatkosten",
           "btwperc"};
}

void TProject::GetXMLValues(std::vector<std::string>& values) {
  const TKlant& kl = *klant_;
  // Without a calculation part the kind's class id (-1 for none) and id -1.
  TBaseCalc* calc = GetCalcOf();
  const std::string calcClassId =
      std::to_string(calc ? calc->ClassID() : CalcSoortToClassID(calcSoort_));
  const std::string calcId = calc ? calc->IdAsString() : "-1";
  // Follows the order of GetXMLFields. The work address is therefore not in array order: street,
  // postcode, place, country, then PO box (0, 3, 4, 5, 1).
  values = {IdAsString(),
            GetCode(),
            omschrijving_,
            OfferteNummerAsString(),
            kl.IdAsString(),
            kl.GetVoorvoegsel(),
            kl.GetName(),
            kl.GetCode(),
            kl.GetStraat(),
            kl.GetPostcode(),
            kl.GetPlaats(),
            kl.GetFax(),
            kl.GetLand(),
            kl.GetTelefoon(),
            kl.GetTelefoon2(),
            kl.GetMobiel(),
            kl.GetFktLand(),
            kl.GetFktPlaats(),
            kl.GetFktPostcode(),
            kl.GetFktStraat(),
            std::to_string(IdOf(profiel_)),
            profiel_ ? profiel_->GetName() : "",
            BoolToYesFalseText(inArchief_),
            BoolToYesFalseText(regiewerk_),
            calcClassId,
            calcId,
            std::to_string(ProjectStateToCode(projectstate_)),
            YMDOrEmpty(startdatum_),
            YMDOrEmpty(aanbestedingDatum_),
            YMDOrEmpty(uitvoerdatum_),
            MoneyToStr(korting_),
            redenKorting_,
            werk_[0],
            werk_[3],
            werk_[4],
            werk_[5],
            werk_[1],
            MoneyToStr(uurloon_[0]),
            MoneyToStr(uurloon_[1]),
            contactNaam_,
            contactTel_,
            contactEmail_,
            "-1",
            "-1",
            MoneyToStr(percmatkosten_),
            MoneyToStr(btwperc_)};
}

// ---- Persistence ----

void TProject::Assign(const TIDObject* other) {
  TNamedIdObject::Assign(other);
  const auto* src = dynamic_cast<const TProject*>(other);
  // The message asks other for its class name, so other must not be null even where the cast
  // fails.
  ZYL_ASSERT(src != nullptr, "TProject.Assign met een " + other->ClassName());
  klant_->Assign(src->klant_.get());
  klant_->SetID(src->klant_->GetID());
  // Most fields go through their setters, so only real differences mark this project changed. What
  // is not passed on, such as the quotation number, the VAT rate and the stored totals, keeps this
  // project's own value.
  SetProfiel(src->profiel_);
  SetProjectState(src->projectstate_);
  SetStartDatum(src->startdatum_);
  SetUitvoerDatum(src->uitvoerdatum_);
  SetOmschrijving(src->omschrijving_);
  SetWerkStraat(src->werk_[0]);
  SetWerkPostcode(src->werk_[3]);
  SetWerkPostbus(src->werk_[1]);
  SetWerkPlaats(src->werk_[4]);
  SetWerkLand(src->werk_[5]);
  SetTelefoon(src->telefoon_);
  SetContactpersoonNaam(src->contactNaam_);
  SetContactpersoonTel(src->contactTel_);
  SetContactpersoonEmail(src->contactEmail_);
  SetProjectState(src->projectstate_);
  SetKorting(src->korting_);
  SetPercMatKosten(src->percmatkosten_);
  SetUurloon(0, src->uurloon_[0]);
  SetUurloon(1, src->uurloon_[1]);
  // Copies the kind, not the contents. If it differs, this project's calculation is replaced by a
  // new empty one; if it is the same, the existing one stays.
  SetCalcSoort(src->calcSoort_);
}

bool TProject::NeedsSaving() const {
  // The customer copy is stored in the project row but keeps its own changed mark, so an edit
  // there must count as a change of the project.
  return TProjectPart::NeedsSaving() || (klant_ != nullptr && klant_->NeedsSaving());
}

void TProject::load() {
  if (!IsOpened()) {
    // Set before reading, so a nested call to load() while the store fills the project does not
    // start a second read. A project with id -1 has no row and is just marked opened.
    SetOpened(true);
    if (GetID() != -1) ProjectStore().LoadProject(*this);
  }
  TProjectPart::load();
}

void TProject::SaveCalc() {
  TBaseCalc* calc = GetCalcOf();
  if (calc == nullptr) return;
  // A calculation without an id is inserted. A stored one that was not opened is left alone, as
  // its contents were not read here.
  if (calc->GetID() == -1)
    calc->savenew();
  else if (calc->IsOpened())
    calc->update();
}

void TProject::savenew() {
  // Marks the new project as opened, so a later load() does not read the row over the values in
  // memory.
  SetOpened(true);
  ZYL_ASSERT(GetID() == -1, "savenew van een opgeslagen project");
  ZYL_ASSERT(klant_ != nullptr, "project zonder klant");
  // A quotation must have a calculation before it can be stored; time and material work may do
  // without.
  if (!regiewerk_) {
    TBaseCalc* calc = GetCalcOf();
    ZYL_ASSERT(calc != nullptr, "project zonder calculatie");
    // First the calculation: the project row holds its id and class id.
    if (calc->GetID() == -1) calc->savenew();
  }
  ProjectStore().SaveNewProject(*this);
  TProjectPart::savenew();
}

void TProject::update() {
  // One transaction: a save that fails half-way leaves the stored project as
  // it was, and the project ready to be saved again.
  TProjectOpslag opslag(ProjectStore(), *this);
  if (GetID() == -1) {
    savenew();
    // savenew has already given a new calculation its id, so this call normally takes the update
    // path and writes its contents.
    if (!regiewerk_) SaveCalc();
    // Saving the calculation stored its totals in the project after the row
    // was inserted: write them now, not at some later save.
    if (NeedsSaving()) ProjectStore().UpdateProject(*this);
    SaveMemo();
  } else {
    // Uses the member, not the getter: if nobody asked for the invoices, there is nothing of them
    // to save.
    if (factuurHandler_ != nullptr) factuurHandler_->update();
    SaveMemo();
    // In states 1 and 2 the calculation is not written; the extra work is saved in its place,
    // after the project row.
    if (projectstate_ == 1 || projectstate_ == 2) {
      if (NeedsSaving()) ProjectStore().UpdateProject(*this);
      GetMeerWerk()->update();
    } else {
      // The calculation writes only what changed; its totals may change the
      // project's stored totals, so the row follows it.
      if (!regiewerk_) SaveCalc();
      if (NeedsSaving()) ProjectStore().UpdateProject(*this);
    }
  }
  // The customer's fields go along with the project row. Left set, this mark would keep
  // NeedsSaving true after a complete save.
  if (klant_ != nullptr) klant_->SetNeedsSaving(false);
  TProjectPart::update();
  // Must stay the last step. If anything above raises, opslag goes out of scope without this call
  // and the save does not count as completed.
  opslag.Klaar();
}

void TProject::Remove() {
  if (GetID() == -1) return;
  // The project is read first so that its parts are known. The row itself goes last, after
  // everything that belongs to it.
  load();
  if (!regiewerk_ && fotoHandler_ != nullptr) {
    fotoHandler_->load();
    fotoHandler_->DeleteAllFotos();
  }
  if (TBaseCalc* calc = GetCalcOf()) calc->Remove();
  GetOrder()->Remove();
  GetMeerWerk()->Remove();
  GetFactuurHandler()->RemoveAllFacturen();
  RemoveDB();
}

void TProject::RemoveDB() {
  ProjectStore().DeleteProject(*this);
}

void TProject::LoadDeep() {
  load();
  // The totals worked out from what is read are no change of the project: a
  // project read in full and closed without a change writes nothing (another
  // workstation's later save would otherwise meet a row this one wrote with
  // everything else as it read it). They go with its next save.
  const bool teBewaren = TProjectPart::NeedsSaving();
  if (!regiewerk_) {
    if (TBaseCalc* calc = GetCalcOf()) {
      calc->LoadDeep();
      // Has to follow the deep load, since the totals come from the lines that it reads.
      calc->StoreTotalsInProject();
    }
  }
  GetOrder()->LoadDeep();
  TMeerWerk* meerwerk = GetMeerWerk();
  meerwerk->LoadDeep();
  meerwerk->StoreTotalsInProject();
  TProjectPart::LoadDeep();
  // Clears the mark just when the project was unchanged on entry. Edits made before the deep load
  // still need saving.
  if (!teBewaren) TProjectPart::SetNeedsSaving(false);
}

bool TProject::AcceptChildren(TVisitor& visitor) {
  // A visitor that refuses the project makes Accept stop before any part is visited.
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitProject(this);
  return true;
}

void TProject::Accept(TVisitor& visitor) {
  load();
  if (!AcceptChildren(visitor)) return;
  // Fixed order: the project, its calculation, invoices, extra work, work order, archived
  // documents and finally VisitComponent as the closing call. The invoice handler and the extra
  // work are made when missing.
  if (TBaseCalc* calc = GetCalcOf()) calc->Accept(visitor);
  GetFactuurHandler()->Accept(visitor);
  GetMeerWerk()->Accept(visitor);
  GetOrder()->Accept(visitor);
  TXStringList documents;
  GetArchivedDocuments(documents);
  for (int i = 0; i < documents.Count(); ++i)
    visitor.VisitDocument(this, FileNameOfPath(documents[i]));
  visitor.VisitComponent(this);
}

void TProject::CloseProject(bool save) {
  // Saving comes first, because the steps below empty the parts. Without save, unsaved changes in
  // them are lost.
  if (save) update();
  if (TBaseCalc* calc = GetCalcOf()) calc->CloseCalc(save);
  GetOrder()->WisVerbruik();
  GetMeerWerk()->WisVerbruik();
  // With both marks reset, the next load() reads the project from the store again.
  SetOpened(false);
  SetLoaded(false);
  if (fotoHandler_ != nullptr) fotoHandler_->UnloadFotos();
}

// ---- TProjectList ----

namespace {

template <class Key>
int CompareKeys(const Key& a, const Key& b) {
  // Gives 1, 0 or -1 by comparison alone, so it also serves texts and booleans and cannot overflow
  // as a subtraction could. For 3 and 5 it is 0 - 1 = -1.
  return (a > b) - (a < b);
}

// Compares two projects by the key the member or function gives of each.
template <auto key>
int CompareBy(void*, TIDObject* a, TIDObject* b) {
  // std::invoke lets the key be a member function or a lambda. The casts are unchecked and rely on
  // the list holding projects. The unused first parameter is the context, passed as nullptr by the
  // sorts.
  return CompareKeys(std::invoke(key, static_cast<TProject*>(a)),
                     std::invoke(key, static_cast<TProject*>(b)));
}

}  // namespace

void TProjectList::SortByCode(bool ascending) {
  // Compared in upper case, so ab12 and AB12 count as equal.
  SortDirected(ascending, CompareBy<[](TProject* p) { return UpperCaseText(p->GetCode()); }>,
               nullptr);
}

void TProjectList::SortByKlantNaam(bool ascending) {
  SortDirected(ascending,
               CompareBy<[](TProject* p) { return UpperCaseText(p->GetKlant()->GetName()); }>,
               nullptr);
}

void TProjectList::SortByLaatstGeopend(bool ascending) {
  // Negated, so that ascending puts the most recent first.
  SortDirected(ascending, CompareBy<[](TProject* p) { return -p->GetLaatstGeopend(); }>, nullptr);
}

void TProjectList::SortByOmschrijving(bool ascending) {
  SortDirected(ascending,
               CompareBy<[](TProject* p) { return UpperCaseText(p->GetOmschrijving()); }>, nullptr);
}

void TProjectList::SortByStartDatum(bool ascending) {
  SortDirected(ascending, CompareBy<&TProject::GetStartDatum>, nullptr);
}

void TProjectList::SortByUitvoerDatum(bool ascending) {
  SortDirected(ascending, CompareBy<&TProject::GetUitvoerDatum>, nullptr);
}

void TProjectList::SortByAanbestedingDatum(bool ascending) {
  SortDirected(ascending, CompareBy<&TProject::GetAanbestedingDatum>, nullptr);
}

void TProjectList::SortByProjectPrijs(bool ascending) {
  SortDirected(
      ascending, CompareBy<[](TProject* p) {
        // Uncomputed totals count as 0 in GetProjectPrijs, so such projects sort with those that
        // cost nothing, although their price text is empty.
        return static_cast<float>(static_cast<double>(p->GetProjectPrijs(0, true)) / MoneyScale);
      }>,
      nullptr);
}

void TProjectList::SortByRegiewerk(bool ascending) {
  // False compares lower than true, so ascending puts quotations before time and material work.
  SortDirected(ascending, CompareBy<&TProject::IsRegiewerk>, nullptr);
}
