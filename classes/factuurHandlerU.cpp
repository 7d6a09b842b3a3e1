// A project's invoice handler: its invoices, numbering, adding and removing,
// the options that keep the amounts in line, the totals and the checks.
#include "classes/factuurHandlerU.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "All/Intlist.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/btwU.h"
#include "classes/copyDataU.h"
#include "classes/factuurNummeringU.h"
#include "classes/factuurU.h"
#include "classes/orders.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/invoiceStore.h"
#include "classes/ports/projectStore.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "classes/visitorU.h"

namespace {

// The split between extra-work and normal invoices rests on the class of the object, not on a
// stored flag, so an invoice keeps its side for life.
bool IsMeerwerkFactuur(const TFactuur* factuur) {
  return Is<TmeerWerkFactuur>(factuur);
}

// Number series are told apart by this comparison and not by ==, so each lookup by prefix in the
// handler has to go through it to agree on which invoices share a series.
bool ZelfdePrefix(const std::string& a, const std::string& b) {
  return CompareTextCallback(a, b) == 0;
}

// The sum of a value over the invoices of a list.
template <class F>
TMoney Som(const TFactuurList& list, F waarde) {
  // An empty list gives 0, so the totals need no separate test for a project without invoices.
  TMoney sum = 0;
  for (TFactuur* factuur : list)
    sum += waarde(factuur);
  return sum;
}

// A whole number of cents of an amount (halves to even); an amount beyond
// what the distribution can take is a programming error.
int ToCents(TMoney amount) {
  // TMoney counts in ten-thousandths: 12,345 is held as 123450, which gives 1234,5 and rounds to
  // 1234 cents, while 12,355 rounds up to 1236.
  const auto cents = static_cast<int64_t>(DivHalfEven(amount, 100));
  // The check has to come before the cast, which would otherwise cut off the high bits; the limit
  // lies at 21.474.836,47.
  ZYL_ASSERT(cents >= INT32_MIN && cents <= INT32_MAX, "factuurbedrag te groot om te verdelen");
  return static_cast<int>(cents);
}

}  // namespace

// ---- TfactuurCodeHandler ----

TfactuurCodeHandler::TfactuurCodeHandler(TFactuurHandler* handler) : handler_(handler) {
  ZYL_ASSERT(handler != nullptr, "factuurcodehandler zonder factuurhandler");
}

// Finds the highest number in use in the same series within this project, or 0 if there is none.
// The invoice itself is skipped, because the number it holds now would push its own next number
// up.
int TfactuurCodeHandler::HoogsteInProject(const TFactuur& factuur, int jaar) const {
  // A series year of 0 means that the years share one series, so the year test below drops out.
  // Otherwise only invoices of the given year count.
  const int serie = FactuurNummering::SerieJaar(handler_->GetNummeringModus(), jaar);
  int hoogste = 0;
  for (int i = 0; i < handler_->AantalFacturen(0); ++i) {
    TFactuur* other = handler_->GetFactuur(i);
    if (other != &factuur && ZelfdePrefix(other->GetPrefix(), factuur.GetPrefix()) &&
        (serie == 0 || other->GetJaar() == jaar) && other->GetCodeInt() > hoogste)
      hoogste = other->GetCodeInt();
  }
  return hoogste;
}

// Gives the invoice the current year and a newly reserved number. A gewenst of 0 means that the
// user asked for no particular number, and then no message can follow.
void TfactuurCodeHandler::VolgendNummer(TFactuur& factuur, int gewenst) {
  const int jaar = CurrentYear();
  factuur.SetJaar(jaar);
  // The project's own invoices may carry numbers typed by hand.
  factuur.SetCodeInt(FactuurNummering::ReserveerNummer(*handler_, factuur.GetPrefix(),
                                                       handler_->GetNummeringModus(), jaar,
                                                       HoogsteInProject(factuur, jaar), gewenst));
  // The number the user chose was taken meanwhile (another workstation
  // started the series at the same moment): said, with the code it gets.
  if (gewenst > 0 && factuur.GetCodeInt() != gewenst)
    ShowMessageBeep(
        FactuurNummering::AlUitgegevenMelding(factuur.CodeMet(jaar, gewenst), factuur.GetCode()));
}

// Claims the number the invoice already carries, in the series of the invoice's own year and not
// the current one. Only when the store refuses it does the invoice move on to a new number.
void TfactuurCodeHandler::BevestigNummer(TFactuur& factuur) {
  // The code of a sent invoice is printed: it stays.
  if (factuur.IsVerstuurd()) return;
  const int modus = handler_->GetNummeringModus();
  if (InvoiceStore().ReserveerFactuurNummer(*handler_, factuur.GetPrefix(),
                                            FactuurNummering::SerieJaar(modus, factuur.GetJaar()),
                                            factuur.GetCodeInt()))
    return;
  NeemVolgendVrij(factuur);
}

void TfactuurCodeHandler::NeemVolgendVrij(TFactuur& factuur) {
  // The final 0 asks for no particular number. The project's own highest number goes along, so
  // that the outcome takes account of invoices here which carry a number typed by hand.
  const int nummer = FactuurNummering::ReserveerNummer(
      *handler_, factuur.GetPrefix(), handler_->GetNummeringModus(), factuur.GetJaar(),
      HoogsteInProject(factuur, factuur.GetJaar()), 0);
  // The old code must be read before SetCodeInt, because the message names both the old and the
  // new one.
  const std::string oud = factuur.GetCode();
  factuur.SetCodeInt(nummer);
  ShowMessageBeep(FactuurNummering::AlUitgegevenMelding(oud, factuur.GetCode()));
}

// Tests whether a year and number can be given to the invoice, without changing it. An empty
// message means that the code is free. The project's invoices in memory come first, since these
// may not be stored yet; then the store is asked.
void TfactuurCodeHandler::ControleerCode(TFactuur& factuur, int jaar, int nummer,
                                         std::string& message) {
  message.clear();
  for (int i = 0; i < handler_->AantalFacturen(0); ++i) {
    TFactuur* other = handler_->GetFactuur(i);
    if (other != &factuur && other->GetJaar() == jaar && other->GetCodeInt() == nummer &&
        ZelfdePrefix(other->GetPrefix(), factuur.GetPrefix())) {
      message = Format("Factuur met code %s bestaat al in dit project", other->GetCode());
      return;
    }
  }
  const bool perJaar = handler_->GetNummeringModus() == 1;
  std::unique_ptr<TFactuur> found;
  if (perJaar)
    InvoiceStore().FindFactuurInJaar(factuur.GetPrefix(), jaar, nummer, found);
  else
    InvoiceStore().FindFactuur(factuur.GetPrefix(), nummer, found);
  // Finding the invoice's own stored record is no clash. An invoice with id -1 was never stored,
  // so for that one whatever is found belongs to another invoice.
  if (found == nullptr || (factuur.GetID() != -1 && found->GetID() == factuur.GetID())) return;
  // With one series per year a hit is a plain duplicate. With continuous numbering the hit may
  // come from another year: number 12 of 2023 blocks number 12 of 2024, and because the codes then
  // look different the longer text explains why.
  if (perJaar || found->GetJaar() == jaar) {
    message = Format("Factuur met code %s is al uitgegeven", found->GetCode());
    return;
  }
  message = Format(
      "U heeft doorlopende nummering gekozen bij factuurnummers. Daarom wordt het jaar bij de "
      "nummering genegeerd. \r\nDe eerder factuur %s en de nieuwe factuur %s hebben dus hetzelfde "
      "volgnummer.\r\nHet volgnummer %d heeft u al eerder gebruikt en dus kunt u het volgnummer "
      "niet nog een keer gebruiken.",
      SingleQuoted(found->GetCode()), SingleQuoted(factuur.CodeMet(jaar, nummer)), nummer);
}

// ---- TFactuurHandler: the component ----

TFactuurHandler::TFactuurHandler() = default;

TFactuurHandler::TFactuurHandler(TPrjComp* project) {
  SetOwner(project);
}

TFactuurHandler::~TFactuurHandler() = default;

// Group 0 is the only child group here. The owning variant is a different class from the plain
// list, which is why the selections built further down can hold invoices of the handler without
// taking them over.
TClass TFactuurHandler::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TFactuurListO::StaticClass() : TFactuurList::StaticClass();
}

bool TFactuurHandler::AcceptChildren(TVisitor& visitor) {
  if (!visitor.AcceptsNode(this)) return false;
  visitor.VisitFactuurHandler(this);
  return true;
}

// Reads the stored invoices on first use. Whoever needs them goes through Facturen(), which calls
// this; code that must not cause a load uses GetChildList(0) instead.
void TFactuurHandler::EnsureLoaded() {
  if (IsLoaded()) return;
  // Set before the load, not after it: adding an invoice or asking for the list during the load
  // comes back to EnsureLoaded, which would otherwise start a second load.
  SetLoaded(true);
  // An unstored project has no stored invoices.
  TProject* project = GetProject();
  if (project != nullptr && project->GetID() != -1) InvoiceStore().LoadFacturenVanProject(*this);
}

TFactuurList* TFactuurHandler::Facturen() {
  EnsureLoaded();
  return static_cast<TFactuurList*>(GetChildList(0));
}

// Saves the invoices and then the handler itself. Invoices hang on a project, so a project with id
// -1 is stored first to get its id.
void TFactuurHandler::update() {
  TProject* project = GetProject();
  ZYL_ASSERT(project != nullptr, "factuurhandler zonder project");
  if (project->GetID() == -1) project->update();
  // Saving marks an id object loaded; whether the invoices were read stays.
  const bool loaded = IsLoaded();
  SaveAllChildGroups();
  TPrjComp::update();
  SetLoaded(loaded);
  // Comes last, so that an exception during the save leaves the documents on disk along with the
  // invoices they belong to.
  WisVerwijderdeDocumenten();
}

void TFactuurHandler::WisVerwijderdeDocumenten() {
  // A file that cannot be deleted does not stop the save.
  for (const std::string& pad : teWissenDocumenten_) {
    std::error_code error;
    // The overload with an error code reports a failure without throwing. The list is cleared
    // afterwards whatever the outcome, so a file that could not be deleted is not tried again.
    std::filesystem::remove(pad, error);
  }
  teWissenDocumenten_.clear();
}

// Copies the options and clones each invoice of the other handler, loading that one's invoices if
// needed. An owner that is already set stays.
void TFactuurHandler::Assign(const TIDObject* other) {
  TPrjComp::Assign(other);
  auto* src = dynamic_cast<TFactuurHandler*>(const_cast<TIDObject*>(other));
  ZYL_ASSERT(src != nullptr, "TFactuurHandler.Assign met een " + other->ClassName());
  if (GetOwner() == nullptr) SetOwner(src->GetOwner());
  meerwerkAparteFactuur_ = src->meerwerkAparteFactuur_;
  standaardSoort_ = src->standaardSoort_;
  // Must precede the adding: AddFactuur calls EnsureLoaded, which on a handler not yet loaded
  // would read the project's stored invoices in among the clones.
  SetLoaded(true);
  // AddFactuur is used rather than VoegFactuurToe, so the clones keep their numbers and are not
  // renumbered or tested against the default kind.
  for (TFactuur* factuur : *src->Facturen())
    AddFactuur(static_cast<TFactuur*>(factuur->Clone().release()), false);
}

// ---- The invoices ----

int TFactuurHandler::AantalFacturen(int kind) {
  int n = 0;
  for (TFactuur* factuur : *Facturen())
    if (kind != 1 || !IsMeerwerkFactuur(factuur)) ++n;
  return n;
}

TFactuur* TFactuurHandler::GetFactuur(int i) {
  return Facturen()->Get(i);
}

TFactuur* TFactuurHandler::GetLaatsteFactuur() {
  return Facturen()->Last();
}

TFactuur* TFactuurHandler::FindFactuur(int id) {
  if (id < 0) return nullptr;
  return static_cast<TFactuur*>(Facturen()->FindByID(id));
}

// Appends to the list without emptying it. A meerwerkModus other than 0 leaves out the extra-work
// invoice, and alle false leaves out the sent ones. The order of the handler's own list is kept,
// on which callers that take the first or last element depend.
void TFactuurHandler::GetFacturen(int meerwerkModus, bool alle, TFactuurList& list) {
  for (TFactuur* factuur : *Facturen()) {
    if (meerwerkModus != 0 && IsMeerwerkFactuur(factuur)) continue;
    if (!alle && factuur->IsVerstuurd()) continue;
    list.Add(factuur);
  }
}

// Divides the invoices over two lists by whether they were sent. Either list may be null when the
// caller needs only the other half.
void TFactuurHandler::SplitsVerstuurd(int meerwerkModus, TFactuurList* verstuurd,
                                      TFactuurList* onverstuurd) {
  TFactuurList list;
  GetFacturen(meerwerkModus, true, list);
  for (TFactuur* factuur : list) {
    TFactuurList* target = factuur->IsVerstuurd() ? verstuurd : onverstuurd;
    if (target != nullptr) target->Add(factuur);
  }
}

int TFactuurHandler::IndexVanFactuur(TFactuur* factuur, int meerwerkModus) {
  TFactuurList list;
  GetFacturen(meerwerkModus, true, list);
  return list.IndexOf(factuur);
}

TFactuur* TFactuurHandler::GetMeerwerkFactuur() {
  for (TFactuur* factuur : *Facturen())
    if (IsMeerwerkFactuur(factuur)) return factuur;
  return nullptr;
}

TFactuur* TFactuurHandler::GetLaatsteNormaleFactuur() {
  TFactuurList* list = Facturen();
  for (int i = list->Count() - 1; i >= 0; --i)
    if (!IsMeerwerkFactuur(list->Get(i))) return list->Get(i);
  return nullptr;
}

// Only true when there are at least two normal invoices: a single invoice is not a first
// instalment, so it gives false.
bool TFactuurHandler::IsEersteFactuur(TFactuur* factuur) {
  TFactuurList list;
  GetFacturen(1, true, list);
  return list.Count() > 1 && list.Get(0) == factuur;
}

// Looks at the content and not at the class: HeeftMeerwerk is asked of each invoice, so this is a
// different question from GetMeerwerkFactuur. The first match counts.
TFactuur* TFactuurHandler::GetFactuurMetMeerwerk() {
  for (TFactuur* factuur : *Facturen())
    if (factuur->HeeftMeerwerk()) return factuur;
  return nullptr;
}

TFactuur* TFactuurHandler::GetVerstuurdeFactuurMetMeerwerk() {
  TFactuur* factuur = GetFactuurMetMeerwerk();
  return factuur != nullptr && factuur->IsVerstuurd() ? factuur : nullptr;
}

bool TFactuurHandler::HeeftPrefix(const std::string& prefix) {
  for (TFactuur* factuur : *Facturen())
    if (ZelfdePrefix(factuur->GetPrefix(), prefix)) return true;
  return false;
}

// With numbering per year only invoices of that year compete; otherwise jaar is ignored. On equal
// numbers the first in the list wins, and null means that the prefix has no invoice here.
TFactuur* TFactuurHandler::FindHoogsteVoorPrefix(const std::string& prefix, int jaar) {
  const bool perJaar = GetNummeringModus() == 1;
  TFactuur* hoogste = nullptr;
  for (TFactuur* factuur : *Facturen()) {
    if (!ZelfdePrefix(factuur->GetPrefix(), prefix)) continue;
    if (perJaar && factuur->GetJaar() != jaar) continue;
    if (hoogste == nullptr || factuur->GetCodeInt() > hoogste->GetCodeInt()) hoogste = factuur;
  }
  return hoogste;
}

std::string TFactuurHandler::GetEersteCode() {
  return HeeftFacturen() ? GetFactuur(0)->GetCode() : "";
}

bool TFactuurHandler::HeeftVerstuurdeFacturen(int meerwerkModus) {
  TFactuurList verstuurd;
  SplitsVerstuurd(meerwerkModus, &verstuurd, nullptr);
  return !verstuurd.IsEmpty();
}

bool TFactuurHandler::HeeftOnverstuurdeFacturen(int meerwerkModus) {
  TFactuurList onverstuurd;
  SplitsVerstuurd(meerwerkModus, nullptr, &onverstuurd);
  return !onverstuurd.IsEmpty();
}

bool TFactuurHandler::HeeftVerstuurdInJaar(int jaar) {
  // An older letter's invoice was sent the day it was printed.
  for (const auto& oud : OudeFacturen()) {
    int y = 0, m = 0, d = 0;
    // A date that cannot be decoded is passed over and counts for no year.
    if (TryDecodeDate(oud->datum, y, m, d) && y == jaar) return true;
  }
  for (TFactuur* factuur : *Facturen()) {
    int y = 0, m = 0, d = 0;
    if (factuur->IsVerstuurd() && TryDecodeDate(factuur->GetVerstuurdDatum(), y, m, d) && y == jaar)
      return true;
  }
  return false;
}

std::unique_ptr<TFactuurList> TFactuurHandler::GetFacturenMetAndereCodeLengte() {
  auto list = std::make_unique<TFactuurList>();
  const int lengte = SessionSettings().GetFactuurNummerLengte();
  for (TFactuur* factuur : *Facturen())
    if (factuur->GetCodeLengte() != lengte) list->Add(factuur);
  return list;
}

bool TFactuurHandler::HeeftAfwijkendeOmschrijving() {
  for (TFactuur* factuur : *Facturen())
    if (!factuur->IsStandaardOmschrijving()) return true;
  return false;
}

// A project without invoices agrees with either setting, since there is nothing yet that could
// contradict it.
bool TFactuurHandler::MeerwerkFactuurKlopt(bool flag) {
  return !HeeftFacturen() || HeeftMeerwerkFactuur() == flag;
}

void TFactuurHandler::SorteerFacturen() {
  Facturen()->Sorteer();
}

// ---- Making and adding ----

TFactuur* TFactuurHandler::NieuweFactuur(TClass cls) {
  ZYL_ASSERT(cls != nullptr && cls->InheritsFrom(TFactuur::StaticClass()),
             "NieuweFactuur zonder factuurclass");
  if (cls->InheritsFrom(TmeerWerkFactuur::StaticClass()) && HeeftMeerwerkFactuur()) return nullptr;
  // Held by a unique_ptr until it is added, so that the return after a cancelled question frees
  // it.
  std::unique_ptr<TFactuur> factuur(static_cast<TFactuur*>(NewIdObject(cls, -1, true)));
  factuur->SetVerstuurdDatum(EmptyDate);
  factuur->SetOwner(this);
  // Takes over the default kind, so that the assertion in VoegFactuurToe holds. While that kind is
  // still 0, VoegFactuurToe works the other way round and takes it from the first normal invoice.
  factuur->SetSoort(standaardSoort_);
  factuur->SetPrefix(SessionSettings().GetFactuurPrefix());
  // The first invoice of a prefix anywhere starts the series where the user
  // says.
  int gewenst = 0;
  // Both places are asked, because an invoice added since the last save is in memory but not yet
  // in the store's count.
  if (!HeeftPrefix(factuur->GetPrefix()) &&
      !InvoiceStore().CountFacturenMetPrefix(factuur->GetPrefix())) {
    const int oud = SessionInvoicing().GetOudFactuurNummer();
    int nummer = FactuurNummering::EersteNummerVoorstel(oud);
    if (!VraagEersteNummer(oud, nummer)) return nullptr;
    gewenst = nummer;
  }
  GetCodeHandler()->VolgendNummer(*factuur, gewenst);
  // From here on the list holds the invoice, and added is only a reference to it.
  TFactuur* added = factuur.release();
  VoegFactuurToe(added, true);
  // Read after VoegFactuurToe and not before, because adding the first normal invoice can turn
  // this option from 0 into 1.
  if (autoOmschrijving_ == 1) {
    std::string message;
    added->SetStandaardOmschrijving(message);
  }
  return added;
}

TFactuur* TFactuurHandler::NieuweMeerwerkFactuur() {
  TFactuur* factuur = NieuweFactuur(TmeerWerkFactuur::StaticClass());
  if (factuur == nullptr) return nullptr;
  TProject* project = GetProject();
  // The amount is the extra work's total after discount. It is set here because NieuweFactuur does
  // not fill in an amount.
  factuur->SetBedrag(project->GetMeerWerk()->GetTotaalNaKorting(1), false);
  return factuur;
}

// Adds an invoice and lets the first normal one settle options that are still undecided. An
// extra-work invoice leaves the options alone, as its description and kind say nothing about the
// instalments.
void TFactuurHandler::VoegFactuurToe(TFactuur* factuur, bool queueInsert) {
  ZYL_ASSERT(factuur != nullptr, "toevoegen van nil factuur");
  factuur->SetOwner(this);
  if (!IsMeerwerkFactuur(factuur)) {
    // 0 stands for undecided, 1 for standard descriptions kept up by the handler and 2 for
    // descriptions left as they are.
    if (autoOmschrijving_ == 0) autoOmschrijving_ = factuur->IsStandaardOmschrijving() ? 1 : 2;
    if (standaardSoort_ == 0)
      standaardSoort_ = factuur->GetSoort();
    else
      ZYL_ASSERT(factuur->GetSoort() == standaardSoort_,
                 Format("factuur van soort %d bij facturen van soort %d", factuur->GetSoort(),
                        standaardSoort_));
  }
  AddFactuur(factuur, queueInsert);
  NummerMeerwerkLaatst();
  if (AantalFacturen(0) > 1) Facturen()->Sorteer();
}

void TFactuurHandler::AddFactuur(TFactuur* factuur, bool queueInsert) {
  // The stored invoices must be in the list before the new one joins it; if they were read later,
  // they would land behind it.
  EnsureLoaded();
  AddChild(0, factuur, queueInsert);
}

// Sees to it that among the unsent invoices the one with extra work has the highest number. Sent
// invoices are left out, as their code is already printed.
void TFactuurHandler::NummerMeerwerkLaatst() {
  Facturen()->Sorteer();
  TFactuurList onverstuurd;
  GetFacturen(0, false, onverstuurd);
  if (onverstuurd.Count() <= 1) return;
  TFactuur* drager = nullptr;
  for (int i = onverstuurd.Count() - 1; i >= 0; --i)
    if (onverstuurd.Get(i)->HeeftMeerwerk()) {
      drager = onverstuurd.Get(i);
      // Taken out of the local selection only, so that Last() below gives the last of the other
      // invoices to compare with.
      onverstuurd.Delete(i);
      break;
    }
  if (drager != nullptr && !onverstuurd.IsEmpty() &&
      drager->GetCodeInt() < onverstuurd.Last()->GetCodeInt()) {
    // The two numbers are swapped, so the set of numbers in use stays the same and nothing new is
    // reserved. With unsent numbers 5, 6 and 7 and the extra work on 5, that invoice gets 7 and
    // the one that had 7 gets 5.
    TFactuur* laatste = onverstuurd.Last();
    const int nummer = drager->GetCodeInt();
    drager->SetCodeInt(laatste->GetCodeInt());
    laatste->SetCodeInt(nummer);
  }
  // Sorted again because the swap changed the numbers on which the first sort was based.
  Facturen()->Sorteer();
}

// ---- Removing ----

bool TFactuurHandler::Verwijder(TFactuur* factuur, bool queueDelete, bool ask, bool bijwerken) {
  if (Facturen()->IndexOf(factuur) < 0) return false;
  const bool document = factuur->HeeftDocument();
  int answer = mrYes;
  if (ask && document)
    answer = AskYesNoLines(
        "Wissen factuur",
        {Format("Bij deze factuur hoort het het bestand %s.", factuur->GetBestandNaamOpgeslagen()),
         "Dit bestand wordt samen met de factuur gewist.", "Doorgaan J/N?"},
        mrNo);
  const bool removed = IsOkOrYes(answer);
  if (removed) {
    // A stored name that does not pass as a file of the project is reported and never queued, so
    // the next save does not delete a file from elsewhere.
    if (!factuur->GetBestandNaamOpgeslagen().empty() && !factuur->IsGeldigeBestandNaam()) {
      ShowMessageFmtBeep("Het bestand %s ligt niet in de map van het project en wordt niet gewist",
                         SingleQuoted(factuur->GetBestandNaamOpgeslagen()));
    } else if (document) {
      // Deleted by the next save: until then Cancel can bring the invoice
      // back with its document.
      teWissenDocumenten_.push_back(factuur->GetDocumentPad());
    }
    // The bookings have to let go of the invoice while it still exists. The document path above is
    // likewise read before RemoveChild, after which the invoice may not be used here.
    factuur->OntkoppelVerbruik();
    RemoveChild(0, factuur, queueDelete);
  }
  if (bijwerken) {
    std::string message;
    ZetStandaardOmschrijvingen(message);
    if (autoBedrag_ == 1) HerberekenBedragen();
  }
  return removed;
}

bool TFactuurHandler::VerwijderFactuur(TFactuur* factuur, bool queueDelete, bool ask) {
  return Verwijder(factuur, queueDelete, ask, true);
}

void TFactuurHandler::WisFacturen() {
  // Out of memory only: the stored invoices, their documents and the links of
  // the bookings stay as they are.
  TFactuurList* list = static_cast<TFactuurList*>(GetChildList(0));
  while (!list->IsEmpty())
    RemoveChild(0, list->Get(0), false);
  // The next call of Facturen() now reads the stored invoices again.
  SetLoaded(false);
}

// Removes each invoice but leaves the store and the document files until the next update().
// RemoveAllFacturen does both in one go.
void TFactuurHandler::WisAlleFacturen() {
  TFactuurList* list = Facturen();
  // Runs from the back, since Verwijder shortens the list and a forward loop would skip the
  // invoice that moves into the gap.
  for (int i = list->Count() - 1; i >= 0; --i)
    if (!IsMeerwerkFactuur(list->Get(i))) Verwijder(list->Get(i), true, false, false);
  if (TFactuur* meerwerk = GetMeerwerkFactuur()) Verwijder(meerwerk, true, false, false);
}

void TFactuurHandler::WisAlleFacturenInDatabase() {
  TProject* project = GetProject();
  ZYL_ASSERT(project != nullptr && project->GetID() != -1,
             "facturen wissen van een niet opgeslagen project");
  // The invoices must be loaded before the store deletes them. Afterwards there would be nothing
  // left to read, and the documents that belong to them would never get into the list of files to
  // delete.
  TFactuurList* list = Facturen();
  InvoiceStore().DeleteFacturenVanProject(*project);
  // No deletes are queued, because the store has already removed the records.
  for (int i = list->Count() - 1; i >= 0; --i)
    Verwijder(list->Get(i), false, false, false);
  WisVerwijderdeDocumenten();
}

void TFactuurHandler::RemoveAllFacturen() {
  WisAlleFacturen();
  update();
}

// Lets the extra work go back into the normal invoices by removing its separate invoice. Nothing
// is added up here: new amounts come from the recalculation in Verwijder, which runs only when
// autoBedrag_ is 1. A reason why it cannot be done is returned in message.
void TFactuurHandler::VoegMeerwerkBijLaatsteFactuur(bool skip, std::string& message) {
  message.clear();
  if (skip || !HeeftFacturen()) return;
  TFactuur* meerwerk = GetMeerwerkFactuur();
  if (meerwerk == nullptr) {
    message = "Er is geen meerwerk met meerwerk";
  } else if (meerwerk->IsVerstuurd()) {
    message =
        "De meerwerkfactuur is al verstuurd en kan dus niet meer toegevoed worden aan de laatste "
        "(deel)factuur.";
  } else if (GetLaatsteNormaleFactuur() == nullptr) {
    message = "Er is geen factuur waarin het meerwerk verwerkt kan worden";
  } else {
    VerwijderFactuur(meerwerk, true, true);
  }
}

bool TFactuurHandler::VerwijderMeerwerkFactuur() {
  TFactuur* meerwerk = GetMeerwerkFactuur();
  // A sent extra-work invoice stays what it was.
  if (meerwerk == nullptr || meerwerk->IsVerstuurd()) return false;
  return VerwijderFactuur(meerwerk, true, false);
}

// ---- Numbering ----

TfactuurCodeHandler* TFactuurHandler::GetCodeHandler() {
  if (codeHandler_ == nullptr) codeHandler_ = std::make_unique<TfactuurCodeHandler>(this);
  return codeHandler_.get();
}

int TFactuurHandler::GetNummeringModus() {
  return SessionSettings().GetFactuurNummeringPerJaar();
}

// The parameter nummer goes in as the proposal and comes back as the user's choice. It may only be
// used when the result is true.
bool TFactuurHandler::VraagEersteNummer(int oudNummer, int& nummer) {
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface om een vraag te stellen");
  const int answer = FactuurNummering::VraagBovenOudNummer(oudNummer)
                         ? gSessionUI->AskStartFactuurNummerOudeStijl(oudNummer, nummer)
                         : gSessionUI->AskStartFactuurNummer(nummer);
  return IsOkOrYes(answer);
}

// Adds a warning for each invoice whose year and number also occur in another project. One other
// project is named per invoice, even when there are more.
void TFactuurHandler::ControleerNummersInAndereProjecten(std::vector<std::string>& messages) {
  TProject* project = GetProject();
  if (project == nullptr) return;
  for (TFactuur* factuur : *Facturen()) {
    TIntList ids;
    InvoiceStore().LoadProjectenVanFactuurNummer(factuur->GetJaar(), factuur->GetCodeInt(), ids);
    const int own = ids.IndexOf(project->GetID());
    // If this project is not among the ids found, the invoice is passed over without a message.
    if (own < 0) continue;
    ids.Delete(own);
    if (ids.Count() == 0) continue;
    TEmptyProject other;
    other.SetID(ids.Get(0));
    ProjectStore().LoadProject(other);
    messages.push_back(Format("Het factuurnummer %s wordt al gebruikt in project met code %s",
                              factuur->GetCode(), other.GetCode()));
  }
}

// ---- Options ----

void TFactuurHandler::SetMeerwerkAparteFactuur(bool flag) {
  if (meerwerkAparteFactuur_ == flag) return;
  meerwerkAparteFactuur_ = flag;
  SetNeedsSaving(true);
  if (auto* owner = dynamic_cast<TIDObject*>(GetOwner())) owner->SetNeedsSaving(true);
  // The recalculation makes or removes the extra-work invoice itself. Without automatic amounts
  // only the removal is done here, and switching the option on makes no invoice.
  if (autoBedrag_ == 1)
    HerberekenBedragen();
  else if (!flag)
    VerwijderMeerwerkFactuur();
}

// Kind 1 shares the price by percentage and kind 2 by what is left. With apply false only the
// option is stored and the invoices stay untouched.
void TFactuurHandler::SetStandaardSoort(int soort, bool apply) {
  standaardSoort_ = soort;
  if (!apply) return;
  ZYL_ASSERT(soort != 0, "SetStandaardSoort met soort 0");
  if (soort == 1) {
    ZetPercentagesVanBedragen();
  } else if (soort == 2) {
    // Sent invoices keep the percentage they were sent with.
    TFactuurList onverstuurd;
    SplitsVerstuurd(1, nullptr, &onverstuurd);
    for (TFactuur* factuur : onverstuurd)
      factuur->SetPercentage(RestPercentage, false);
  }
  if (autoBedrag_ == 1) HerberekenBedragen();
}

void TFactuurHandler::SetAutoOmschrijving(int value, bool apply) {
  autoOmschrijving_ = value;
  if (!apply || value != 1) return;
  std::string message;
  for (TFactuur* factuur : *Facturen())
    factuur->SetStandaardOmschrijving(message);
}

// Only a change has effect: setting the same value again does not recalculate, even with apply
// true.
void TFactuurHandler::SetAutoBedrag(int value, bool apply, std::string& message) {
  message.clear();
  if (value == autoBedrag_) return;
  autoBedrag_ = value;
  if (value == 1 && apply) HerberekenBedragen();
}

// Brings the unsent invoices back in line with the project. The amounts go first, then the
// extra-work invoice is made or removed, and the descriptions come last so that they are set on
// the final set of invoices.
void TFactuurHandler::HerberekenBedragen() {
  TProject* project = GetProject();
  if (project == nullptr) return;
  // For work billed by the hour no price is shared out. All bookings are linked to the one
  // invoice; with none or several there is no telling which booking goes where, so nothing
  // changes.
  if (project->IsRegiewerk()) {
    if (AantalFacturen(0) != 1) return;
    TFactuur* factuur = GetFactuur(0);
    TBaseVerbruikList list;
    project->GetOrder()->GetAlleVerbruik(list);
    for (TBaseVerbruik* verbruik : list)
      verbruik->SetFactuur(factuur);
    return;
  }
  if (standaardSoort_ == 1)
    HerverdeelPercentages();
  else if (standaardSoort_ == 2)
    HerverdeelRest();
  WerkMeerwerkFactuurBij();
  if (autoOmschrijving_ == 1) {
    std::string message;
    ZetStandaardOmschrijvingen(message);
  }
}

// Shares the percentage and the amount still open over the unsent normal invoices. With a price of
// 1000,00 and one sent invoice of 30 % and 300,00, two unsent ones each get 35 % and 350,00.
void TFactuurHandler::HerverdeelPercentages() {
  TFactuurList verstuurd, onverstuurd;
  SplitsVerstuurd(1, &verstuurd, &onverstuurd);
  const int n = onverstuurd.Count();
  if (n == 0) return;
  // The older letters' invoices are sent invoices of their own.
  int verstuurdPercentage = OudPercentage();
  TMoney verstuurdBedrag = OudBedrag();
  for (TFactuur* factuur : verstuurd) {
    verstuurdPercentage += factuur->GetPercentage();
    verstuurdBedrag += factuur->GetBedrag(1, 1);
  }
  // Nothing is left to share when the sent invoices cover the whole price.
  const int rest = 100 - verstuurdPercentage;
  if (rest <= 0) {
    for (TFactuur* factuur : onverstuurd) {
      factuur->SetPercentage(0, false);
      factuur->SetBedrag(0, true);
      factuur->SetBtwBedrag(0);
    }
    return;
  }
  TIntList percentages;
  DistributeEvenly(rest, n, percentages);
  // Parts with a share: an invoice at 0 % gets nothing.
  TIntList ratios;
  for (int p : percentages)
    if (p > 0) ratios.Add(p);
  TIntList bedragen;
  std::string message;
  // What is shared is the price less the amounts really sent, not a percentage of the price. If
  // the sent 30 % was billed as 310,00, the others divide 690,00 and not 700,00, so that all
  // invoices together still come to the price.
  verdeelBedragVolgensVerhouding(ToCents(GetProjectBedrag(1, 1) - verstuurdBedrag), ratios,
                                 bedragen, message);
  ZYL_ASSERT(message.empty(), message);
  int part = 0;
  // The index part runs only over invoices with a share, because bedragen has no entry for those
  // at 0 %. With percentages 50, 0 and 50 the third invoice takes the second amount. Multiplying
  // by 100 turns cents back into TMoney.
  for (int i = 0; i < n; ++i) {
    TFactuur* factuur = onverstuurd.Get(i);
    const int p = percentages.Get(i);
    const TMoney bedrag = p > 0 ? TMoney{bedragen.Get(part)} * 100 : 0;
    if (p > 0) ++part;
    factuur->SetPercentage(p, false);
    factuur->SetBedrag(bedrag, true);
    // Each invoice's VAT is the rate of its own amount (the VAT rule), not
    // a share of the project's VAT: two halves of 628,40 each print 131,96,
    // where the last one took the rest, 131,97.
    factuur->SetBtwBedrag(BtwBedrag(bedrag, factuur->GetBtwPercentage()));
  }
}

// Divides the price, less the older letters' and the sent invoices, over the unsent normal
// invoices. Percentages are not touched.
void TFactuurHandler::HerverdeelRest() {
  TFactuurList verstuurd, onverstuurd;
  SplitsVerstuurd(1, &verstuurd, &onverstuurd);
  const int n = onverstuurd.Count();
  if (n == 0) return;
  TMoney rest = GetProjectBedrag(1, 1) - OudBedrag();
  for (TFactuur* factuur : verstuurd)
    rest -= factuur->GetBedrag(1, 1);
  // When more was sent than the price, the unsent invoices get 0 instead of a negative amount.
  const std::vector<TMoney> parts =
      rest > 0 ? DistributeInHundredths(n, rest) : std::vector<TMoney>(n, 0);
  for (int i = 0; i < n; ++i)
    onverstuurd.Get(i)->SetBedrag(parts[i], true);
}

void TFactuurHandler::WerkMeerwerkFactuurBij() {
  TProject* project = GetProject();
  if (project == nullptr) return;
  if (project->HasMeerwerk() && meerwerkAparteFactuur_) {
    if (!HeeftMeerwerkFactuur() && HeeftFacturen()) NieuweFactuur(TmeerWerkFactuur::StaticClass());
    return;
  }
  // VerwijderFactuur recalculates when autoBedrag_ is 1 and so comes back here. That second round
  // finds no unsent extra-work invoice any more and stops.
  VerwijderMeerwerkFactuur();
}

void TFactuurHandler::ZetPercentagesVanBedragen() {
  // At 100 % or more the percentages already cover the price, and they are kept as they stand.
  if (GetTotaalPercentage() >= 100) return;
  TFactuurList onverstuurd;
  SplitsVerstuurd(1, nullptr, &onverstuurd);
  for (TFactuur* factuur : onverstuurd)
    factuur->SetPercentageVanBedrag(true);
}

void TFactuurHandler::ZetStandaardOmschrijvingen(std::string& message) {
  message.clear();
  if (autoOmschrijving_ != 1) return;
  for (TFactuur* factuur : *Facturen()) {
    // Each invoice gets its own text, so that a refusal by one is not lost to the next; the
    // refusals are joined with line breaks.
    std::string refusal;
    factuur->SetStandaardOmschrijving(refusal);
    if (refusal.empty()) continue;
    if (!message.empty()) message += "\r\n";
    message += refusal;
  }
}

// Works on the list in memory and does not load it, as only invoices already read can hold VAT
// worked out at the old rate.
void TFactuurHandler::BtwPercentageGewijzigd() {
  for (TPrjComp* child : *GetChildList(0))
    static_cast<TFactuur*>(child)->VergeetBtw();
}

// ---- Totals ----

TMoney TFactuurHandler::GetProjectBedrag(int meerwerkModus, int btwFlag) {
  TProject* project = GetProject();
  return project ? project->GetProjectPrijs(meerwerkModus, btwFlag == 1) : 0;
}

// Works out VAT on the whole price at the project's rate. It can differ by a cent from the sum
// over the invoices, which are each rounded on their own.
TMoney TFactuurHandler::GetBtwProjectBedrag(int meerwerkModus) {
  TProject* project = GetProject();
  const TMoney percentage = project ? project->GetBtwPerc() : 0;
  return BtwBedrag(GetProjectBedrag(meerwerkModus, 1), percentage);
}

int TFactuurHandler::GetTotaalPercentage() {
  int sum = OudPercentage();
  for (TFactuur* factuur : *Facturen())
    if (!IsMeerwerkFactuur(factuur)) sum += factuur->GetPercentage();
  return sum;
}

// The mode is used twice: it decides whether the extra-work invoice takes part, and it is passed
// to each invoice for the amount it reports. The older letters count in full in both modes.
TMoney TFactuurHandler::GetTotaalGefactureerd(int meerwerkModus) {
  TFactuurList list;
  GetFacturen(meerwerkModus, true, list);
  return OudBedrag() + Som(list, [&](TFactuur* f) { return f->GetBedrag(meerwerkModus, 1); });
}

TMoney TFactuurHandler::GetTotaalGefactureerdBtw(int meerwerkModus) {
  TFactuurList list;
  GetFacturen(meerwerkModus, true, list);
  return OudeBtw() + Som(list, [&](TFactuur* f) { return f->GetBtwBedrag(meerwerkModus); });
}

int TFactuurHandler::OngefactureerdPercentage() {
  const TMoney prijs = GetProjectBedrag(1, 1);
  if (prijs <= 0) return 100;
  // By amount, so that a rest invoice (which has no percentage of its own)
  // and an amount typed by hand count for what they bill.
  const TMoney rest = prijs - GetTotaalGefactureerd(1);
  // Covers the case that everything is billed or even more than that. MoneyEqual catches a
  // remainder that counts as nothing, which the clamp below would otherwise raise to 1.
  if (rest <= 0 || MoneyEqual(rest, 0)) return 0;
  // The product is taken in 128 bits so that it cannot overflow. Of 1000,00 with 4,00 left, 0,4 %
  // rounds to 0 and is raised to 1: as long as something is open, the answer is not 0.
  const auto percentage = static_cast<int>(DivHalfEven(__int128{rest} * 100, prijs));
  return std::clamp(percentage, 1, 100);
}

// The older letters' amount is part of both totals and so drops out of the difference.
TMoney TFactuurHandler::GetGefactureerdMeerwerk() {
  return GetTotaalGefactureerd(0) - GetTotaalGefactureerd(1);
}

// Adds up the normal invoices that come after this one in the list, not the invoice itself. For
// invoices of 100, 200 and 300 the first gives 500 and the last 0.
TMoney TFactuurHandler::GetTotaalNaFactuur(TFactuur* factuur) {
  TFactuurList list;
  GetFacturen(1, true, list);
  TMoney sum = 0;
  for (int i = list.IndexOf(factuur) + 1; i < list.Count(); ++i)
    sum += list.Get(i)->GetBedrag(1, 1);
  return sum;
}

TMoney TFactuurHandler::GetTotaalVerstuurd(int meerwerkModus) {
  TFactuurList verstuurd;
  SplitsVerstuurd(meerwerkModus, &verstuurd, nullptr);
  return OudBedrag() + Som(verstuurd, [&](TFactuur* f) { return f->GetBedrag(meerwerkModus, 1); });
}

TMoney TFactuurHandler::GetTotaalVerstuurdBtw(int meerwerkModus) {
  TFactuurList verstuurd;
  SplitsVerstuurd(meerwerkModus, &verstuurd, nullptr);
  return OudeBtw() + Som(verstuurd, [&](TFactuur* f) { return f->GetBtwBedrag(meerwerkModus); });
}

// Counts only what was sent: an invoice that is made but not yet sent is still to be billed here.
// Extra work is included on both sides of the subtraction.
TMoney TFactuurHandler::GetNogTeFactureren() {
  return GetProjectBedrag(0, 1) - GetTotaalVerstuurd(0);
}

std::string TFactuurHandler::GetTotaalVerstuurdTekst() {
  return MoneyToStr(GetTotaalVerstuurd(0));
}

std::string TFactuurHandler::GetTotaalVerstuurdBtwTekst() {
  return MoneyToStr(GetTotaalVerstuurdBtw(0));
}

std::string TFactuurHandler::GetNogTeFacturerenTekst() {
  return MoneyToStr(GetNogTeFactureren());
}

// ---- Checks ----

void TFactuurHandler::ControleerMeerwerkFactuur(bool making, std::vector<std::string>& messages) {
  TFactuur* laatste = GetLaatsteNormaleFactuur();
  if (laatste == nullptr) return;
  TFactuur* meerwerk = GetMeerwerkFactuur();
  if (making) {
    if (laatste->IsVerstuurd())
      messages.push_back(
          "De laatste factuur is al verstuurd en het bedrag van deze laatse factuur kan daarom "
          "niet met het meerwerk verminderd worden om de nieuwe meerwerkfactuur te kunnen maken.");
    if (meerwerk != nullptr) messages.push_back("Er is al een factuur voor meerwerk");
    return;
  }
  if (laatste->IsVerstuurd())
    messages.push_back(
        "De laatste (niet-meerwerk) factuur is al verstuurd en het bedrag van deze factuur kan "
        "daarom niet met het meerwerk verhoogd worden.");
  if (meerwerk != nullptr && meerwerk->IsVerstuurd())
    messages.push_back("De meerwerkfactuur is al verstuurd en kan daarom niet verwijderd worden.");
}

void TFactuurHandler::MeerwerkVerzondenTekst(std::string& text) {
  TFactuur* factuur = GetFactuurMetMeerwerk();
  const std::string code = "(" + (factuur ? factuur->GetCode() : std::string()) + ")";
  text = Format(
      "Er is al een factuur %s met meerwerk verzonden.\r\n"
      "Omdat u maar één meerwerkfactuur aan kunt maken, kunt u het meerwerk niet meer bewerken.\r\n"
      "\r\n"
      "Als u het meerwerk toch wil bewerken: \r\n"
      "1. Als u de factuur nog niet echt verstuurd heeft, kunt u het vinkje bij de factuur "
      "weghalen.\r\n"
      "2. a. Overleg met uw klant en zeg dat de klant de factuur kan vernietigen.\r\n"
      "    b. Verwijder het vinkje en verwijder de factuur in het programma.\r\n"
      "    c. Maak een nieuwe factuur aan.",
      code);
}

// An empty text means that another invoice may be added. Only sent amounts are compared with the
// price, so unsent invoices do not block a new one.
void TFactuurHandler::ControleerNieuweFactuur(std::string& text) {
  text.clear();
  if (MoneyEqual(GetTotaalVerstuurd(0), GetProjectBedrag(0, 1)))
    text =
        "Het hele factuurbedrag is al verzonden.\r\nEr kan niet nog een factuur toegevoegd worden.";
}

bool TFactuurHandler::BedragenWijkenAf() {
  const TMoney prijs = GetProjectBedrag(1, 1);
  TFactuurList onverstuurd;
  SplitsVerstuurd(1, nullptr, &onverstuurd);
  // Compares each unsent amount with its percentage of the price. The percentage is a whole number
  // and is scaled to TMoney first: at 25 % of 1000,00 the invoice should hold 250,00.
  for (TFactuur* factuur : onverstuurd)
    if (!MoneyEqual(factuur->GetBedrag(1, 1),
                    MoneyPercentage(prijs, TMoney{factuur->BerekenPercentage()} * MoneyScale)))
      return true;
  return false;
}

// ---- The invoices the older letters printed ----

const TOudeFacturen& TFactuurHandler::OudeFacturen() {
  if (oudeGelezen_) return oudeFacturen_;
  TProject* project = GetProject();
  // An unstored project, or one whose code names no folder, has no file
  // (and no older letter can print for it).
  if (project == nullptr || project->GetID() < 0 || !TProject::IsGeldigeMapCode(project->GetCode()))
    return oudeFacturen_;
  oudeFacturen_ = LeesOudeFacturen(project->GetProjectMap(false));
  for (const auto& factuur : oudeFacturen_)
    factuur->project = project;
  oudeGelezen_ = true;
  return oudeFacturen_;
}

void TFactuurHandler::VergeetOudeFacturen() {
  oudeFacturen_.clear();
  oudeGelezen_ = false;
}

void TFactuurHandler::VoegOudeFactuurToe(std::unique_ptr<TOudeFactuur> factuur) {
  TProject* project = GetProject();
  ZYL_ASSERT(project != nullptr, "een oude factuur zonder project");
  // Reads the file before the new invoice is written to it. The other way round, the invoice would
  // come in from the file and then be added a second time below.
  OudeFacturen();
  BewaarOudeFactuur(project->GetProjectMap(true), *factuur);
  factuur->project = project;
  oudeFacturen_.push_back(std::move(factuur));
  // Set here as well because OudeFacturen() may have returned without reading; a later read would
  // then replace the list that now holds this invoice.
  oudeGelezen_ = true;
}

// Asks for confirmation when an invoice was already printed, and returns true without a question
// when there is none. A sent invoice of the project itself takes precedence over one from the
// older letters, but only if ookVerstuurde is set.
bool TFactuurHandler::VraagNieuweFactuur(bool ookVerstuurde) {
  std::string nummer;
  TMoney incl = 0;
  if (!OudeFacturen().empty()) {
    nummer = oudeFacturen_.back()->GetCode();
    incl = oudeFacturen_.back()->InclBtw();
  }
  if (ookVerstuurde) {
    TFactuurList verstuurd;
    SplitsVerstuurd(0, &verstuurd, nullptr);
    if (!verstuurd.IsEmpty()) {
      nummer = verstuurd.Last()->GetCode();
      incl = verstuurd.Last()->GetBedrag(0, 0);
    }
  }
  if (nummer.empty()) return true;
  return IsOkOrYes(AskYesNoLines(
      "Nieuwe factuur",
      {Format("Voor dit project is al factuur %s van %s afgedrukt.", nummer, MoneyToStr(incl)),
       "Toch een nieuwe factuur maken?"},
      mrNo));
}

TMoney TFactuurHandler::OudBedrag() {
  TMoney som = 0;
  for (const auto& factuur : OudeFacturen())
    som += factuur->bedrag;
  return som;
}

TMoney TFactuurHandler::OudeBtw() {
  TMoney som = 0;
  for (const auto& factuur : OudeFacturen())
    som += factuur->btw;
  return som;
}

// The share of the price billed by older letters, in whole percents worked out from the amounts:
// 333,33 of 1000,00 gives 33. Without a positive price it is 0, which also keeps the division from
// failing.
int TFactuurHandler::OudPercentage() {
  const TMoney prijs = GetProjectBedrag(1, 1);
  if (OudeFacturen().empty() || prijs <= 0) return 0;
  return static_cast<int>(DivHalfEven(__int128{OudBedrag()} * 100, prijs));
}

// ---- Letters and copies ----

void TFactuurHandler::ToonFactuur(TFactuur* factuur) {
  ZYL_ASSERT(Facturen()->IndexOf(factuur) >= 0, "ToonFactuur van een factuur van elders");
  TIDObject* brief = factuur->GetBriefNew();
  ZYL_ASSERT(brief != nullptr, "ToonFactuur zonder brief");
  ZYL_ASSERT(gSessionUI != nullptr, "geen gebruikersinterface");
  gSessionUI->ToonBrief(*brief, *factuur);
}

// Records for each booking the copy of the invoice it is linked to, so that
// HerstelBoekingKoppelingen can put the links onto the copies. It has to run first, on the handler
// that owns the copies, and the bookings must still exist when the links are put back.
void TFactuurHandler::BewaarBoekingKoppelingen() {
  koppelingen_.Clear();
  TProject* project = GetProject();
  if (project == nullptr) return;
  std::unique_ptr<TBaseVerbruikList> list = project->GetOrder()->MaakVerbruikLijst();
  TCopyData* copies = SessionCatalogue().GetCopyData();
  for (TBaseVerbruik* verbruik : *list) {
    // No invoice, no copy data or no copy leads to a null in the pair. The pair is kept all the
    // same, so that restoring also clears the link of that booking.
    TObject* kopie =
        verbruik->GetFactuur() && copies ? copies->GetKopie(verbruik->GetFactuur()) : nullptr;
    auto* factuur = dynamic_cast<TFactuur*>(kopie);
    ZYL_ASSERT(factuur == nullptr || factuur->GetOwner() == this,
               "de kopie van een factuur hoort bij een andere factuurhandler");
    koppelingen_.AddPair(verbruik, factuur);
  }
}

void TFactuurHandler::HerstelBoekingKoppelingen() {
  for (TTuple* pair : koppelingen_)
    static_cast<TBaseVerbruik*>(pair->First)->SetFactuur(static_cast<TFactuur*>(pair->Second));
}

// A null booking stands for all bookings, which is how VergeetBoekingen uses it. Only invoices of
// the class TRegiewerkFactuur take part.
void TFactuurHandler::VergeetBoeking(TBaseVerbruik* verbruik) {
  // Only the invoices in memory keep bookings to save.
  for (TPrjComp* child : *GetChildList(0))
    if (auto* regie = dynamic_cast<TRegiewerkFactuur*>(child))
      verbruik ? regie->VergeetBoeking(verbruik) : regie->VergeetBoekingen();
}

void TFactuurHandler::VergeetBoekingen() {
  VergeetBoeking(nullptr);
}
