// Invoices: codes, amounts and VAT, descriptions, letters, documents, storage
// and copies; the invoice list and its free numbers; the code parser.
#include "classes/factuurU.h"

#include <filesystem>
#include <system_error>

#include "All/assocArrayU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/btwU.h"
#include "classes/classIdU.h"
#include "classes/copyDataU.h"
#include "classes/factuurHandlerU.h"
#include "classes/orders.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/invoiceStore.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "classes/visitorU.h"

namespace {

// A money amount that is not computed counts as nothing.
TMoney Berekend(TMoney amount) {
  return IsNietBerekend(amount) ? 0 : amount;
}

}  // namespace

int FactuurJaarVanOpslag(int stored) {
  return stored >= 1 && stored <= 9999 ? stored : 2011;
}

// ---- TBaseFactuur ----

std::unique_ptr<TIDObject> TBaseFactuur::Clone() const {
  std::unique_ptr<TIDObject> clone = TPrjComp::Clone();
  // Without a catalogue or copy data in the session the clone is still returned, just not
  // registered. The registration gets raw pointers; ownership of the clone goes to the caller.
  if (gSessionRoles.catalogue != nullptr)
    if (TCopyData* copies = gSessionRoles.catalogue->GetCopyData())
      copies->AddKopie(const_cast<TBaseFactuur*>(this), clone.get());
  return clone;
}

std::string TBaseFactuur::GetBestandnaam() const {
  return "Factuur_" + GetCode() + ".rtf";
}

// ---- TFactuur: identity and code ----

TFactuur::TFactuur(int id, bool visible) : TBaseFactuur(id, visible) {
  jaar_ = static_cast<uint16_t>(CurrentYear());
  aanmaakDatum_ = Now();
  // An invoice made before the session has settings gets six positions, the same as the field's
  // default.
  nummerLengte_ =
      gSessionRoles.settings != nullptr ? gSessionRoles.settings->GetFactuurNummerLengte() : 6;
}

// The text is rebuilt from prefix, year and number on each call and kept in the mutable code_. The
// reference therefore shows new text after a later call on the same invoice; copy it to hold on to
// an old code.
const std::string& TFactuur::GetCode() const {
  code_ = CodeMet(jaar_, codeInt_);
  return code_;
}

// With prefix "F", year 2024, number 37 and length 6 this gives "F2024-000037". It changes
// nothing, so a code can be previewed before the year or number is set.
std::string TFactuur::CodeMet(int jaar, int nummer) const {
  return prefix_ + ZeroPad(jaar, 4) + "-" + ZeroPad(nummer, nummerLengte_);
}

std::string TFactuur::GetVolgnummerTekst() const {
  return ZeroPad(codeInt_, nummerLengte_);
}

void TFactuur::SetOrder(int order) {
  // The qualified TIDObject calls read and restore the plain flag. The virtual NeedsSaving would
  // also answer true for a time-and-material invoice with waiting bookings, and that answer would
  // then be stored as the invoice's own flag.
  const bool needsSaving = TIDObject::NeedsSaving();
  TBaseFactuur::SetOrder(order);
  TIDObject::SetNeedsSaving(needsSaving);
}

void TFactuur::RemoveDB() {
  InvoiceStore().DeleteFactuur(*this);
}

bool TFactuur::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitFactuur(this);
  return true;
}

// The year is stored in 16 bits, so callers must pass a value that fits; the code parser hands
// over 0 to 9999.
void TFactuur::SetJaar(int jaar) {
  SetIfChanged(static_cast<uint16_t>(jaar), jaar_, this);
}

void TFactuur::SetPrefix(const std::string& prefix) {
  // The text is cut before the comparison, so a longer prefix with the same first 10 characters
  // counts as no change.
  SetIfChangedStr(FirstChars(prefix, 10), prefix_, this);
}

void TFactuur::SetCodeInt(int nummer) {
  SetIfChangedInt(nummer, codeInt_, this);
}

void TFactuur::SetCodeLengte(int lengte) {
  SetIfChangedInt(lengte, nummerLengte_, this);
}

void TFactuur::SetCodeLengteVanSessie() {
  SetCodeLengte(SessionSettings().GetFactuurNummerLengte());
}

// This tests a length without applying it. The current length passes even for a sent invoice,
// because nothing would change; any other length is refused once sent. For an unsent invoice the
// digits decide: number 12345 has five, so length 4 is refused and length 5 is accepted.
void TFactuur::ControleerCodeLengte(int lengte, std::string& message) {
  message.clear();
  if (lengte == nummerLengte_) return;
  if (verstuurd_) {
    message = Format(
        "Factuur %s heeft een codelengte van %d.\r\nU gebruikt nu de codelengte %d.\r\n"
        "Maar deze factuur is al verstuurd en de codelengte kan daarom niet meer aangepast "
        "worden.\r\n",
        SingleQuoted(GetCode()), nummerLengte_, lengte);
  } else if (static_cast<int>(std::to_string(codeInt_).size()) > lengte) {
    message = Format("Factuur %s heeft codenummer %d. Dit codenummer is te groot voor %d posities",
                     SingleQuoted(GetCode()), codeInt_, lengte);
  }
}

// ---- Place among the project's invoices ----

TFactuurHandler* TFactuur::GetHandler() const {
  // The result is null when the invoice has no owner or the owner is of another type. The methods
  // below treat that as an invoice without siblings.
  return dynamic_cast<TFactuurHandler*>(GetOwner());
}

TProject* TFactuur::GetProjectVanFactuur() {
  return GetProject();
}

bool TFactuur::IsLaatsteNormaleFactuur() {
  TFactuurHandler* handler = GetHandler();
  return handler != nullptr && handler->GetLaatsteNormaleFactuur() == this;
}

bool TFactuur::IsOngedeeld() {
  TFactuurHandler* handler = GetHandler();
  return handler != nullptr && handler->AantalFacturen(1) == 1;
}

bool TFactuur::IsEersteVanMeer() {
  TFactuurHandler* handler = GetHandler();
  return handler != nullptr && handler->IsEersteFactuur(this);
}

// The extra work rides on the last normal invoice, unless the project bills it separately or
// already has an extra-work invoice. A true result here also guarantees a project, and
// GetBtwBedrag and GetBedrag of this class rely on that when they use the project without a null
// test. Keep that guarantee when changing the conditions.
bool TFactuur::HeeftMeerwerk() {
  TFactuurHandler* handler = GetHandler();
  if (handler == nullptr || handler->GetMeerwerkAparteFactuur() ||
      handler->HeeftMeerwerkFactuur() || !IsLaatsteNormaleFactuur())
    return false;
  TProject* project = GetProjectVanFactuur();
  return project != nullptr && project->HasMeerwerk();
}

std::string TFactuur::GetSoortTekst() {
  const std::string metMeerwerk = HeeftMeerwerk() ? " met meerwerk" : "";
  // The undivided case is tested first, so a lone invoice is not described as the first of
  // several. Without a handler both tests fail and the text is "deelfactuur".
  if (IsOngedeeld()) return "ongedeeld" + metMeerwerk;
  if (IsEersteVanMeer()) return "Eerste van deelfacturen";
  return "deelfactuur" + metMeerwerk;
}

std::string TFactuur::GetStandaardOmschrijving() {
  TFactuurHandler* handler = GetHandler();
  const int n = handler ? handler->AantalFacturen(1) : 1;
  // Without a handler n is 1, so the branch that uses the handler is not reached. The index counts
  // from 0: index 1 of 3 invoices gives "Factuur 2/3".
  std::string text =
      n == 1 ? "Factuur" : Format("Factuur %d/%d", handler->IndexVanFactuur(this, 1) + 1, n);
  if (HeeftMeerwerk()) text += " met meerwerk";
  return text;
}

void TFactuur::SetStandaardOmschrijving(std::string& message) {
  message.clear();
  if (verstuurd_) {
    message =
        Format("U kunt de omschrijving bij de al verstuurde factuur %s niet wijzigen", GetCode());
    return;
  }
  SetName(GetStandaardOmschrijving());
}

// ---- Letters ----

TIDObject* TFactuur::GetBrief() {
  // The same three cases as in GetBriefNew, in the same order, but looked up by letter id instead
  // of class id.
  const int id = IsOngedeeld() ? 342 : IsEersteVanMeer() ? 340 : 341;
  return SessionInvoicing().FindBriefByID(id);
}

TIDObject* TFactuur::GetBriefNew() {
  // Single invoice, first of several, further part invoice.
  const int classId = IsOngedeeld() ? 3056 : IsEersteVanMeer() ? 3054 : 3055;
  return SessionInvoicing().FindBriefByClassId(classId);
}

void TFactuur::VulBriefList(TIdList& list) {
  TProject* project = GetProjectVanFactuur();
  // A time-and-material project fills the list from the session and stops there. Otherwise the
  // virtual GetBriefNew picks one letter, so an extra-work invoice offers its own; a letter that
  // is not found adds nothing.
  if (project != nullptr && project->IsRegiewerk()) {
    SessionInvoicing().GetRegieFactuurBrieven(list);
    return;
  }
  if (TIDObject* brief = GetBriefNew()) list.Add(brief);
}

// ---- Amounts ----

TMoney TFactuur::GetBtwPercentage() {
  TProject* project = GetProjectVanFactuur();
  return project ? project->GetBtwPerc() : 0;
}

TMoney TFactuur::GetBtwBedrag(int meerwerkModus) {
  // The cache holds the VAT of the invoice's own amount, with BtwNietBerekend or lower meaning
  // unknown. GetBedrag is asked with VAT mode 1 because mode 0 would call back into this method.
  if (btwBedrag_ <= BtwNietBerekend) btwBedrag_ = BtwBedrag(GetBedrag(1, 1), GetBtwPercentage());
  TMoney btw = btwBedrag_;
  // The VAT of the extra work is added to the local copy, not to the cache. Otherwise it would be
  // counted again on the next call, and would show up in mode 1 too.
  if (meerwerkModus == 0 && HeeftMeerwerk())
    if (auto* meerwerk = static_cast<TMeerWerk*>(
            GetProjectVanFactuur()->FindChildOfClass(0, TMeerWerk::StaticClass())))
      btw += meerwerk->GetBtwBedrag(1);
  return btw;
}

// Take an own amount of 1000 with 210 VAT, carrying 200 of extra work with 42 VAT. Modes (1, 1)
// give 1000, (0, 1) give 1200, (1, 0) give 1210 and (0, 0) give 1452. An extra-work amount that is
// not computed adds nothing.
TMoney TFactuur::GetBedrag(int meerwerkModus, int btwModus) {
  TMoney amount = bedrag_;
  if (meerwerkModus == 0 && HeeftMeerwerk())
    amount += Berekend(GetProjectVanFactuur()->GetMeerwerkBedrag(1));
  if (btwModus == 0) amount += GetBtwBedrag(meerwerkModus);
  return amount;
}

std::string TFactuur::GetBedragTekst(int meerwerkModus, int btwModus) {
  return MoneyToStr(GetBedrag(meerwerkModus, btwModus));
}

std::string TFactuur::GetBedragTekstDuizendtallen(int meerwerkModus, int btwModus) {
  return MoneyToStrThousands(GetBedrag(meerwerkModus, btwModus));
}

std::string TFactuur::GetBtwBedragTekst(int meerwerkModus) {
  return MoneyToStr(GetBtwBedrag(meerwerkModus));
}

void TFactuur::SetBtwBedrag(TMoney amount) {
  SetIfChangedCurr(amount, btwBedrag_, this);
}

void TFactuur::VergeetBtw() {
  if (!verstuurd_) btwBedrag_ = BtwNietBerekend;
}

void TFactuur::SetBedrag(TMoney amount, bool zonderMeerwerk) {
  if (!zonderMeerwerk) {
    TProject* project = GetProjectVanFactuur();
    if (project == nullptr) return;
    // bedrag_ is kept without extra work, so a given 1200 with 200 of extra work is stored as
    // 1000. Taking it off before the comparison below means that entering the same total again
    // leaves the cached VAT alone.
    if (HeeftMeerwerk()) amount -= Berekend(project->GetMeerwerkBedrag(1));
  }
  if (amount == bedrag_) return;
  bedrag_ = amount;
  // The cached VAT belongs to the old amount; left in place, GetBtwBedrag would keep returning it.
  btwBedrag_ = BtwNietBerekend;
  SetNeedsSaving(true);
}

void TFactuur::SetPercentage(int percentage, bool recompute) {
  // The kind follows the percentage: 2 for a rest invoice, 1 for any other value. It is set even
  // when the percentage itself stays the same.
  soort_ = percentage == RestPercentage ? 2 : 1;
  if (percentage != percentage_) {
    percentage_ = percentage;
    btwBedrag_ = BtwNietBerekend;
    SetNeedsSaving(true);
  }
  if (!recompute || percentage == RestPercentage) return;
  TProject* project = GetProjectVanFactuur();
  const TMoney prijs = project ? project->GetProjectPrijs(1, true) : 0;
  // The whole percentage is first scaled to fixed point. For a price of 2000 and a percentage of
  // 25 the amount becomes 500; without a project the price is 0 and so is the amount.
  const TMoney amount = MoneyPercentage(prijs, TMoney{percentage} * MoneyScale);
  if (amount == bedrag_) return;
  bedrag_ = amount;
  btwBedrag_ = BtwNietBerekend;
}

int TFactuur::BerekenPercentage() {
  TProject* project = GetProjectVanFactuur();
  const TMoney prijs = project ? project->GetProjectPrijs(1, true) : 0;
  if (prijs <= 0) return 0;
  // The early return keeps a zero price out of the division, and the 128-bit product leaves room
  // for the factor 100. For a price of 1000, an amount of 125 is 12.5 and gives 12, while 135 is
  // 13.5 and gives 14.
  return static_cast<int>(DivHalfEven(__int128{GetBedrag(1, 1)} * 100, prijs));
}

// With recompute the amount is also brought in line with the rounded percentage: 333 of 1000 gives
// 33 percent, after which the amount becomes 330. Without it the amount stays 333.
int TFactuur::SetPercentageVanBedrag(bool recompute) {
  const int percentage = BerekenPercentage();
  SetPercentage(percentage, recompute);
  return percentage;
}

std::string TFactuur::GetPercentageTekst() {
  return std::to_string(percentage_);
}

void TFactuur::SetSoort(int soort) {
  soort_ = static_cast<uint8_t>(soort);
  // SetPercentage sets the kind to 2 again and drops the cached VAT if the percentage changes. It
  // returns before computing an amount for a rest invoice, so the amount stays. Other kinds leave
  // the percentage as it was.
  if (soort == 2) SetPercentage(RestPercentage, true);
}

// ---- State and document ----

void TFactuur::SetVerstuurd(bool flag) {
  SetIfChanged(flag, verstuurd_, this);
}

void TFactuur::SetBetaald(bool flag) {
  SetIfChanged(flag, betaald_, this);
}

TDateTime TFactuur::GetVerstuurdDatum() const {
  return verstuurd_ ? verstuurdDatum_ : EmptyDate;
}

// The date is stored whether or not the invoice is sent, and GetVerstuurdDatum hides it until
// then. The sent flag and the date can therefore be set in either order.
void TFactuur::SetVerstuurdDatum(TDateTime date) {
  SetIfChangedDate(date, verstuurdDatum_, this);
}

std::string TFactuur::GetVerstuurdDatumTekst() const {
  return verstuurd_ ? DateToDMYText(verstuurdDatum_) : "";
}

std::string TFactuur::GetVerstuurdTekst() const {
  return std::string("Factuur ") + (verstuurd_ ? "is al verstuurd" : "moet nog verstuurd worden");
}

void TFactuur::SetAanmaakDatum(TDateTime date) {
  SetIfChangedDate(date, aanmaakDatum_, this);
}

void TFactuur::SetBestandnaam(const std::string& text) {
  SetIfChangedStr(text, bestandNaam_, this);
}

bool TFactuur::IsGeldigeBestandNaam() const {
  return TProject::IsGeldigeMapCode(bestandNaam_);
}

std::string TFactuur::GetDocumentPad() {
  TProject* project = GetProjectVanFactuur();
  // Both the file name and the project code become part of the path, so both must pass the rule
  // for a single path component.
  if (project == nullptr || !IsGeldigeBestandNaam() ||
      !TProject::IsGeldigeMapCode(project->GetCode()))
    return "";
  try {
    // The two texts are joined as they are, so the folder text must already end in a separator.
    return project->GetProjectMap(false) + bestandNaam_;
  } catch (const EZylException&) {
    return "";  // no documents folder set
  }
}

bool TFactuur::HeeftDocument() {
  const std::string path = GetDocumentPad();
  std::error_code error;
  // The overload with an error code turns a path that cannot be examined into false instead of an
  // exception.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// ---- Persistence ----

void TFactuur::savenew() {
  ZYL_ASSERT(GetID() == -1, "savenew van een opgeslagen factuur");
  // The number is confirmed before the row is written, so the stored row has the number the code
  // handler settled on. An invoice without a handler keeps the number it has.
  if (TFactuurHandler* handler = GetHandler()) handler->GetCodeHandler()->BevestigNummer(*this);
  InvoiceStore().SaveNewFactuur(*this);
  // The store must have given the invoice its id by now; the base class step comes last and runs
  // on a stored invoice.
  ZYL_ASSERT(GetID() != -1, "de factuur heeft na het opslaan geen id");
  TBaseFactuur::savenew();
}

void TFactuur::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  // The qualified call looks at the invoice's own state. A time-and-material invoice with nothing
  // but waiting bookings thus writes no invoice row; its own update saves those bookings
  // afterwards.
  if (!TBaseFactuur::NeedsSaving()) return;
  if (!InvoiceStore().UpdateFactuur(*this)) {
    ShowMessageFmtBeep("Kan factuur met id %d niet opslaan", GetID());
    return;
  }
  TBaseFactuur::update();
}

void TFactuur::Assign(const TIDObject* other) {
  TBaseFactuur::Assign(other);
  // The const is cast away because GetBedrag and GetSoort are not const methods. If the source is
  // no invoice, just the base class fields are copied.
  auto* src = dynamic_cast<TFactuur*>(const_cast<TIDObject*>(other));
  if (src == nullptr) return;
  // The amount comes from the virtual GetBedrag, so an unsent time-and-material source first adds
  // up its bookings. An extra-work target asks for the amount with extra work, since mode 1 of an
  // extra-work source is 0. Other targets leave it out, as bedrag_ is kept without it.
  bedrag_ = src->GetBedrag(Is<TmeerWerkFactuur>(this) ? 0 : 1, 1);
  bestandNaam_ = src->bestandNaam_;
  percentage_ = src->percentage_;
  betaald_ = src->betaald_;
  verstuurd_ = src->verstuurd_;
  codeInt_ = src->codeInt_;
  jaar_ = src->jaar_;
  prefix_ = src->prefix_;
  nummerLengte_ = src->nummerLengte_;
  verstuurdDatum_ = src->GetVerstuurdDatum();
  soort_ = static_cast<uint8_t>(src->GetSoort());
}

void TFactuur::GetXMLFields(std::vector<std::string>& names) {
  names = {"id",           "fct_class_id", "code",   "code_int", "verstuurd_datum",
           "omschrijving", "percentage",   "bedrag", "verstuurd"};
}

// The values are matched to the names of GetXMLFields by position, so a field must be added or
// moved in both methods together. The amount is written with the extra work and without VAT.
void TFactuur::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(),
            std::to_string(ClassID()),
            GetCode(),
            std::to_string(codeInt_),
            DateToYMDText(GetVerstuurdDatum()),
            GetName(),
            "0",
            GetBedragTekst(0, 1),
            BoolToTrueFalseText(verstuurd_)};
}

void TFactuur::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TIDObject::LoadFromAssoc(arr, sessionData);
  TIDObject::SetCode(arr.GetValue("code"));
  SetCodeInt(arr.GetInt("code_int"));
  SetName(arr.GetValue("omschrijving"));
  // No recompute here, because the amount is read from its own field on the next line.
  SetPercentage(arr.GetInt("percentage"), false);
  // The amount read includes any extra work this invoice carries, as GetXMLValues writes it, so
  // SetBedrag must take that off.
  SetBedrag(arr.GetMoney("bedrag"), false);
  SetVerstuurd(UpperCaseText(arr.GetValue("verstuurd")) == "TRUE");
  SetVerstuurdDatum(YMDTextToDate(arr.GetValue("verstuurd_datum")));
}

// ---- TmeerWerkFactuur ----

TmeerWerkFactuur::TmeerWerkFactuur(int id, bool visible) : TFactuur(id, visible) {
  soort_ = 2;
  SetName("Meerwerk");
  // Clears the flag after SetName, so that giving the fixed name does not make a fresh object
  // count as changed.
  SetNeedsSaving(false);
}

bool TmeerWerkFactuur::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitMeerwerkFactuur(this);
  return true;
}

TIDObject* TmeerWerkFactuur::GetBrief() {
  return SessionInvoicing().FindBriefByClassId(3058);
}

TIDObject* TmeerWerkFactuur::GetBriefNew() {
  return SessionInvoicing().FindBriefByClassId(3058);
}

// The own bedrag_ plays no part: the amount is asked from the project on each call, also for a
// sent invoice. With extra work of 200, modes (0, 1) give 200 and mode 1 for extra work gives 0
// whatever the VAT mode.
TMoney TmeerWerkFactuur::GetBedrag(int meerwerkModus, int btwModus) {
  if (meerwerkModus != 0) return 0;
  TProject* project = GetProjectVanFactuur();
  const TMoney meerwerk = project ? Berekend(project->GetMeerwerkBedrag(1)) : 0;
  return btwModus == 0 ? meerwerk + GetBtwBedrag(0) : meerwerk;
}

// A sent invoice whose VAT is known returns it unchanged, even if the project's extra work or rate
// changes later. If it was sent with the VAT still unknown, the first request within a project
// computes it and later ones keep it.
TMoney TmeerWerkFactuur::GetBtwBedrag(int) {
  // The extra work may still change while the invoice is not sent.
  if (btwBedrag_ > BtwNietBerekend && IsVerstuurd()) return btwBedrag_;
  TProject* project = GetProjectVanFactuur();
  if (project == nullptr) return btwBedrag_;
  btwBedrag_ = BtwBedrag(Berekend(project->GetMeerwerkBedrag(1)), project->GetBtwPerc());
  return btwBedrag_;
}

// ---- TRegiewerkFactuur ----

TRegiewerkFactuur::TRegiewerkFactuur(int id, bool visible)
    : TFactuur(id, visible), teBewaren_(std::make_unique<TBaseVerbruikList>()) {}

// The destructor is defined here because the header merely forward-declares TBaseVerbruikList, and
// the unique_ptr needs the complete type to delete it.
TRegiewerkFactuur::~TRegiewerkFactuur() = default;

bool TRegiewerkFactuur::NeedsSaving() const {
  return TFactuur::NeedsSaving() || !teBewaren_->IsEmpty();
}

std::unique_ptr<TBaseVerbruikList> TRegiewerkFactuur::GetBoekingen(bool sorted) {
  auto list = std::make_unique<TBaseVerbruikList>();
  TProject* project = GetProjectVanFactuur();
  if (project == nullptr) return list;
  project->GetOrder()->GetAlleVerbruik(*list);
  // Walking backwards keeps the indexes still to be visited valid while entries are removed.
  for (int i = list->Count() - 1; i >= 0; --i)
    if (list->Get(i)->GetFactuur() != this) list->Delete(i);
  if (sorted) list->SorteerOpDatum();
  return list;
}

TMoney TRegiewerkFactuur::GetBedrag(int meerwerkModus, int btwModus) {
  const TMoney percentage = GetBtwPercentage();
  // Once sent, the stored amount counts and later changes to the bookings no longer affect it.
  if (IsVerstuurd()) return btwModus == 0 ? InclBtw(bedrag_, percentage) : bedrag_;
  const TMoney totaal = GetBoekingen(false)->GetTotaal(meerwerkModus, 1, 1);
  // Asking for the amount of an unsent invoice also stores the total in bedrag_. That is how the
  // amount is in place when the invoice is sent.
  SetIfChangedCurr(totaal, bedrag_, this);
  return btwModus == 0 ? InclBtw(totaal, percentage) : totaal;
}

// The VAT is the difference between the totals with and without VAT, for example 121 - 100 = 21,
// and the inherited cache is not used. Both totals come from one list, so they cover the same
// bookings.
TMoney TRegiewerkFactuur::GetBtwBedrag(int meerwerkModus) {
  std::unique_ptr<TBaseVerbruikList> boekingen = GetBoekingen(false);
  return boekingen->GetTotaal(meerwerkModus, 1, 0) - boekingen->GetTotaal(meerwerkModus, 1, 1);
}

bool TRegiewerkFactuur::OntkoppelVerbruik() {
  // The list is made once, before unlinking: a second GetBoekingen call afterwards would no longer
  // find these bookings, and the result below depends on them. They are not added to teBewaren_.
  std::unique_ptr<TBaseVerbruikList> boekingen = GetBoekingen(false);
  for (TBaseVerbruik* verbruik : *boekingen)
    verbruik->SetFactuur(nullptr);
  return !boekingen->IsEmpty();
}

void TRegiewerkFactuur::KoppelBoeking(TBaseVerbruik* verbruik, bool remember) {
  verbruik->SetFactuur(this);
  // The IndexOf test keeps a booking that is linked or unlinked repeatedly from being saved more
  // than once.
  if (remember && teBewaren_->IndexOf(verbruik) < 0) teBewaren_->Add(verbruik);
}

void TRegiewerkFactuur::KoppelBoekingen(const TBaseVerbruikList& list, bool remember) {
  for (TBaseVerbruik* verbruik : list)
    KoppelBoeking(verbruik, remember);
}

void TRegiewerkFactuur::OntkoppelBoeking(TBaseVerbruik* verbruik, bool remember) {
  verbruik->SetFactuur(nullptr);
  // An unlinked booking no longer turns up in GetBoekingen, so this list is what lets update save
  // its cleared link.
  if (remember && teBewaren_->IndexOf(verbruik) < 0) teBewaren_->Add(verbruik);
}

void TRegiewerkFactuur::KoppelOngefactureerd(bool remember) {
  TProject* project = GetProjectVanFactuur();
  if (project == nullptr) return;
  TBaseVerbruikList list;
  project->GetOrder()->GetOngefactureerd(list);
  // The open bookings are collected in full before the first one is linked, so linking does not
  // disturb the search for them.
  KoppelBoekingen(list, remember);
}

// teBewaren_ does not own its bookings. Call this before a remembered booking is destroyed, or
// update would use a dangling pointer.
void TRegiewerkFactuur::VergeetBoeking(TBaseVerbruik* verbruik) {
  teBewaren_->Remove(verbruik);
}

void TRegiewerkFactuur::VergeetBoekingen() {
  teBewaren_->Clear();
}

void TRegiewerkFactuur::update() {
  // The invoice goes first, so that a new one has its id before the bookings linked to it are
  // saved.
  TFactuur::update();
  for (TBaseVerbruik* verbruik : *teBewaren_)
    verbruik->update();
  // Emptying the list also lets NeedsSaving fall back to the invoice's own flag.
  teBewaren_->Clear();
}

void TRegiewerkFactuur::Assign(const TIDObject* other) {
  const auto* src = dynamic_cast<const TRegiewerkFactuur*>(other);
  ZYL_ASSERT(src != nullptr, "TRegiewerkFactuur.Assign met een " +
                                 (other ? other->ClassName() : std::string("nil")));
  TFactuur::Assign(other);
  // The waiting bookings of the source are added to those already waiting here. Both lists then
  // point to the same booking objects; no copies are made.
  for (TBaseVerbruik* verbruik : *src->teBewaren_)
    if (teBewaren_->IndexOf(verbruik) < 0) teBewaren_->Add(verbruik);
}

// ---- TFactuurList ----

void TFactuurList::Sorteer() {
  SortWith(
      [](void*, TIDObject* a, TIDObject* b) {
        auto* x = static_cast<TFactuur*>(a);
        auto* y = static_cast<TFactuur*>(b);
        const int byPrefix = CompareTextCallback(x->GetPrefix(), y->GetPrefix());
        if (byPrefix != 0) return byPrefix;
        // Subtracting the two comparisons gives -1, 0 or 1 without the overflow that subtracting
        // the numbers could cause. The year takes no part in the order.
        return (x->GetCodeInt() > y->GetCodeInt()) - (x->GetCodeInt() < y->GetCodeInt());
      },
      nullptr);
}

// Sorting and removing happen in a working list, so this list keeps its order. Numbers 3, 4, 4, 8
// leave 3, 4, 8 and give one interval, between 4 and 8. Neighbours are compared by number alone,
// so pass invoices of one prefix, as GetFacturenMetPrefix collects them. Numbers before the first
// or after the last invoice are not reported.
std::unique_ptr<TFactuurIntervalListO> TFactuurList::GetVrijeNummers() const {
  auto result = std::make_unique<TFactuurIntervalListO>();
  TFactuurList work;
  work.AddList(*this);
  work.Sorteer();
  for (int i = work.Count() - 2; i >= 0; --i)
    if (work.Get(i)->GetCodeInt() == work.Get(i + 1)->GetCodeInt()) work.Delete(i + 1);
  for (int i = 0; i + 1 < work.Count(); ++i)
    if (work.Get(i + 1)->GetCodeInt() - work.Get(i)->GetCodeInt() > 1)
      result->Add(new TFactuurInterval(work.Get(i), work.Get(i + 1)));
  return result;
}

std::vector<std::pair<std::string, int>> TFactuurList::TelPrefixen() const {
  std::vector<std::pair<std::string, int>> counts;
  for (TFactuur* factuur : *this) {
    const std::string prefix = UpperCaseText(factuur->GetPrefix());
    // A linear search in a vector keeps the prefixes in order of first appearance, which a sorted
    // map would lose. "f" and "F" share one entry.
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&](const auto& entry) { return entry.first == prefix; });
    if (it == counts.end())
      counts.emplace_back(prefix, 1);
    else
      ++it->second;
  }
  return counts;
}

// Matches are appended; what the list already holds stays in it.
void TFactuurList::GetFacturenMetPrefix(const std::string& prefix, TFactuurList& list) const {
  for (TFactuur* factuur : *this)
    if (CompareTextCallback(factuur->GetPrefix(), prefix) == 0) list.Add(factuur);
}

// ---- TFactuurInterval ----

TFactuurInterval::TFactuurInterval(TFactuur* voor, TFactuur* na) : voor_(voor), na_(na) {
  // The null test must come first, because the next check reads both numbers.
  ZYL_ASSERT(voor != nullptr && na != nullptr, "factuurinterval zonder factuur");
  ZYL_ASSERT(voor->GetCodeInt() < na->GetCodeInt(), "factuurinterval met nummers in de war");
}

std::string TFactuurInterval::GetTekst() const {
  const int a = voor_->GetCodeInt();
  const int b = na_->GetCodeInt();
  // Both ends are in use, so the free numbers lie strictly between them: 4 and 8 give "van 5 t/m
  // 7", while 4 and 6 leave just number 5 and get the singular text.
  if (b - a > 2) return Format("De factuurnummers van %d t/m %d zijn vrij", a + 1, b - 1);
  return Format("Het factuurnummer %d is vrij", a + 1);
}

// ---- Free routines ----

bool LeesFactuurCode(std::string_view text, std::string& prefix, int& jaar, int& nummer) {
  std::string before, after;
  if (!SplitOnce("-", text, before, after)) return false;
  // A code's number and year are never negative and the year has four
  // digits at most.
  if (!TryStrToInt(after, nummer) || nummer < 0) return false;
  const std::string head = TrimText(before);
  if (head.empty()) return false;
  size_t digit = 0;
  while (digit < head.size() && !IsDigitChar(head[digit]))
    ++digit;
  // A code must start with at least one character that is no digit, so "2024-37" is refused.
  if (digit == 0) return false;
  prefix = head.substr(0, digit);
  // Just the letters a to z are raised, independent of the locale; other characters stay as typed.
  for (char& c : prefix)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return TryStrToInt(TrimText(head.substr(digit)), jaar) && jaar >= 0 && jaar <= 9999;
}

std::unique_ptr<TFactuur> ParseFactuurCode(TClass cls, const std::string& text) {
  std::string prefix;
  int jaar = 0, nummer = 0;
  // The text is judged before the class, so a text that is no code gives a null result even where
  // the class would fail the assertion.
  if (!LeesFactuurCode(text, prefix, jaar, nummer)) return nullptr;
  ZYL_ASSERT(cls != nullptr && cls->InheritsFrom(TFactuur::StaticClass()),
             "ParseFactuurCode zonder factuurclass");
  // The class check above makes this cast valid. Id -1 marks the invoice as not stored, so a later
  // update inserts it as a new one.
  std::unique_ptr<TFactuur> factuur(static_cast<TFactuur*>(NewIdObject(cls, -1, true)));
  factuur->SetCodeInt(nummer);
  // SetPrefix cuts the parsed prefix to 10 characters. The number of positions typed is not kept:
  // "F2024-37" reads back as "F2024-000037" when the code length is 6.
  factuur->SetPrefix(prefix);
  factuur->SetJaar(jaar);
  return factuur;
}

std::string FactuurNummeringToStr(int modus) {
  if (modus == 0) return "Doortellend";
  if (modus == 1) return "1 jan. opnieuw beginnen";
  return "";
}
