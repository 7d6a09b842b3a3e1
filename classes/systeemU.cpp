// Systems: the code rules, the operations read on first use, user copies,
// comparison and the save rules of program and user systems.
#include "classes/systeemU.h"

#include "All/assocArrayU.h"
#include "All/invoerU.h"
#include "All/xmlU.h"
#include "All/zylText.h"
#include "classes/ports/catalogueStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/catalogusSoortenU.h"

// Keeps a system and its operations together: the operations are child group 0 and are read from
// the catalogue store at the first access that needs them, with bewerkingenGeladen_ recording that
// this happened. Reading methods pass through EnsureBewerkingenGeladen, while adding and copying
// set the flag themselves, so the store is not read on top of what they put in. Setters mark the
// system as needing saving; update() then writes the system, followed by its operations where mode
// and origin allow. A new system has id -1 and goes through savenew().
void TSysteem::SetCode(const std::string& code) {
  const std::string t = TrimUpper(code);
  // Compares the normalised text, so " n12 " on a system coded N12 is no change. An empty code on
  // a system that has none yet also returns here, without a message.
  if (t == GetCode()) return;
  std::string msg;
  if (!CheckCode(code, msg)) {
    ShowMessageBeep(msg);
    return;
  }
  TPrjComp::SetCode(t);
}

// The result and the message always agree, because the answer is simply whether msg stayed empty.
// " o12" becomes "O12" and passes; "X1" fails. The first character is only looked at after the
// test for an empty text.
bool TSysteem::CheckCode(const std::string& code, std::string& msg) {
  msg.clear();
  const std::string t = TrimUpper(code);
  if (t.empty())
    msg = "De code mag niet leeg zijn";
  else if (t[0] != 'N' && t[0] != 'O')
    msg = "Iedere code moet met een N (nieuwbouw) of O (onderhoud) beginnen";
  return msg.empty();
}

// Testing the capital N is enough, since SetCode stores the code in upper case. An empty code
// answers false.
bool TSysteem::IsNieuwbouw() const {
  return !GetCode().empty() && GetCode()[0] == 'N';
}

void TSysteem::SetOndergrond(Tondergrond* ondergrond) {
  if (ondergrond == ondergrond_) return;
  ondergrond_ = ondergrond;
  SetNeedsSaving(true);
}

TClass TSysteem::ChildListClass(int group, bool owning) const {
  if (group != 0) return nullptr;
  return owning ? TSysteemBewerkingListO::StaticClass() : TSysteemBewerkingList::StaticClass();
}

void TSysteem::EnsureBewerkingenGeladen() {
  if (bewerkingenGeladen_) return;
  // Set before the store is called, so accessors used during loading return at the guard above
  // instead of starting a second load.
  bewerkingenGeladen_ = true;
  // An unsaved system has nothing stored; it counts as loaded with the children it has.
  if (GetID() == -1) return;
  ZYL_ASSERT(ChildCount(0) == 0, "de bewerkingen van systeem " + GetCode() + " zijn al gelezen");
  CatalogueStore().LoadSysteemBewerkingen(*this);
  // What was just read equals what is stored, so nothing has to be written back.
  for (int i = 0; i < ChildCount(0); ++i)
    GetChild(0, i)->SetNeedsSaving(false);
}

TSysteemBewerking* TSysteem::GetSysteemBewerking(int i) {
  EnsureBewerkingenGeladen();
  return static_cast<TSysteemBewerking*>(GetChild(0, i));
}

int TSysteem::SysteemBewerkingCount() {
  EnsureBewerkingenGeladen();
  return ChildCount(0);
}

// Counts the operations as loaded from here on without reading them. Call EnsureBewerkingenGeladen
// first when the stored operations of this system must be in the list too.
void TSysteem::AddSysteemBewerking(TSysteemBewerking* bewerking, bool queueNew) {
  bewerkingenGeladen_ = true;
  ZYL_ASSERT(bewerking != nullptr && bewerking->GetBewerking() != nullptr,
             "systeembewerking zonder bewerking");
  AddChild(0, bewerking, queueNew);
}

// Compares the catalogue operation by pointer, not by content. The first count loads the
// operations if needed.
bool TSysteem::ContainsBewerking(const TBewerking* bewerking) {
  for (int i = 0; i < SysteemBewerkingCount(); ++i)
    if (GetSysteemBewerking(i)->GetBewerking() == bewerking) return true;
  return false;
}

// Appends to the list; what it already holds stays.
void TSysteem::GetBewerkingen(TBewerkingList& list) {
  for (int i = 0; i < SysteemBewerkingCount(); ++i)
    list.Add(GetSysteemBewerking(i)->GetBewerking());
}

void TSysteem::GetSysteemBewerkingen(TSysteemBewerkingList& list) {
  for (int i = 0; i < SysteemBewerkingCount(); ++i)
    list.Add(GetSysteemBewerking(i));
}

void TSysteem::RemoveAllBewerkingen(bool queueDelete) {
  // Loaded first, because only operations present as children can be queued for deletion.
  EnsureBewerkingenGeladen();
  if (!queueDelete) {
    ClearChildGroup(0);
    return;
  }
  // From the back, so a removal does not shift the positions still to be visited.
  for (int i = ChildCount(0) - 1; i >= 0; --i)
    RemoveChild(0, GetChild(0, i), true);
}

void TSysteem::VerwijderSysteem() {
  if (GetID() == -1) return;
  RemoveAllBewerkingen(true);
  // Cleared after the removals, so update() does not write a system that is deleted right after.
  // For a user system, or in data-entry mode, update() still reaches SaveBewerkingen before
  // DeleteSysteem runs.
  SetNeedsSaving(false);
  update();
  CatalogueStore().DeleteSysteem(*this);
}

// Operations that were never read cannot have changed and are left alone. Renumbering precedes
// saving, so the present order is what gets stored.
void TSysteem::SaveBewerkingen() {
  if (!bewerkingenGeladen_) return;
  RenumberChildGroup(0);
  SaveAllChildGroups();
}

// Does not touch the operations; AssignDynamic and CopyAsUserItem add those. An object of another
// class only passes on the base fields.
void TSysteem::Assign(const TIDObject* other) {
  if (const auto* systeem = dynamic_cast<const TSysteem*>(other)) {
    SetCode(systeem->GetCode());
    SetLangtekst(systeem->langtekst_);
    SetOndergrond(systeem->ondergrond_);
  }
  TPrjComp::Assign(other);
}

void TSysteem::AssignDynamic(const TIDObject* other) {
  Assign(other);
  // The const is cast away because reading the source's operations may load them first.
  auto* systeem = const_cast<TSysteem*>(dynamic_cast<const TSysteem*>(other));
  ZYL_ASSERT(systeem != nullptr, "TSysteem.AssignDynamic van een " + other->ClassName());
  ClearChildGroup(0);
  // The clones replace this system's own operations, so the stored ones must not be read in later.
  bewerkingenGeladen_ = true;
  for (int i = 0; i < systeem->SysteemBewerkingCount(); ++i) {
    std::unique_ptr<TIDObject> clone = systeem->GetSysteemBewerking(i)->Clone();
    auto* bewerking = static_cast<TSysteemBewerking*>(clone.release());
    bewerking->SetOwnerUnchecked(this);
    AddChild(0, bewerking, false);
  }
}

std::unique_ptr<TIDObject> TSysteem::CopyAsUserItem() const {
  ZYL_ASSERT(GetOrigin() == OriginProgramma, "CopyAsUserItem van een gebruikerssysteem");
  auto* self = const_cast<TSysteem*>(this);
  auto copy = std::make_unique<TSysteem>();
  copy->Assign(this);
  copy->SetOrigin(OriginGebruiker);
  copy->SetOrigId(GetID());
  // Also covers a source without operations, where no AddSysteemBewerking call sets the flag.
  copy->bewerkingenGeladen_ = true;
  for (int i = 0; i < self->SysteemBewerkingCount(); ++i) {
    auto* bewerking = new TSysteemBewerking();
    bewerking->Assign(self->GetSysteemBewerking(i));
    // The copied operation must belong to the new system, so any earlier owner is let go before it
    // is added.
    bewerking->ClearOwner();
    bewerking->SetOrigin(OriginGebruiker);
    copy->AddSysteemBewerking(bewerking, true);
  }
  return copy;
}

void TSysteem::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "naam", "visible", "progid", "userid", "datakind", "code", "ondergrond_id"};
}

// Values pair with the names of GetXMLFields by position; a new field goes into both at the same
// place.
void TSysteem::GetXMLValues(std::vector<std::string>& values) {
  values = {IdAsString(),
            GetName(),
            BoolToTrueFalseText(IsVisible()),
            ProgIdAsString(),
            UserIdAsString(),
            OriginAsString(),
            GetCode(),
            std::to_string(IdOf(ondergrond_))};
}

void TSysteem::WriteXML(TXmlWriter& writer) {
  TPrjComp::WriteXML(writer);
  writer.WriteCDataText(langtekst_);
}

void TSysteem::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TPrjComp::LoadFromAssoc(arr, sessionData);
  SetOriginFromString(arr.GetValue("datakind"));
  SetUserId(arr.GetInt("userid"));
  SetOrigId(arr.GetInt("progid"));
  SetCode(arr.GetValue("code"));
  // Looked up by id in the session's catalogue, so the substrates must be available there before
  // systems are loaded.
  SetOndergrond(SessionCatalogue().GetOndergrondById(arr.GetInt("ondergrond_id")));
  SetVisible(arr.GetBool("visible"));
}

bool TSysteem::CompareFields(TIDObject* other, TFieldComparer& compare) {
  auto* systeem = dynamic_cast<TSysteem*>(other);
  ZYL_ASSERT(systeem != nullptr, "TSysteem.CompareWith van een " + other->ClassName());
  bool same = TPrjComp::CompareFields(other, compare);
  // The comparison stands before "&& same" so that it runs even after an earlier difference, and
  // each differing field is reported.
  same = compare.Text("code", GetCode(), systeem->GetCode()) && same;
  same = compare.Text("langTekst", langtekst_, systeem->langtekst_) && same;
  // Operations are compared by position: A, B against B, A is a difference. One element reports
  // the whole set, without saying which operation differs.
  bool gelijk = SysteemBewerkingCount() == systeem->SysteemBewerkingCount();
  for (int i = 0; gelijk && i < SysteemBewerkingCount(); ++i)
    gelijk =
        GetSysteemBewerking(i)->GetBewerking() == systeem->GetSysteemBewerking(i)->GetBewerking();
  if (!gelijk && compare.Writer() != nullptr) {
    compare.Writer()->OpenElementWith("systeembewerkingen", {"self_value", "xml_value", "diff_id"},
                                      {"", "", "6"});
    compare.Writer()->CloseElement();
  }
  return same && gelijk;
}

void TSysteem::savenew() {
  ZYL_ASSERT(GetID() == -1, "TSysteem.savenew van een opgeslagen systeem");
  // The system is stored before its operations, which belong to it.
  CatalogueStore().SaveNewSysteem(*this);
  SaveBewerkingen();
  TPrjComp::savenew();
}

void TSysteem::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (IsInvoerModus()) {
    if (NeedsSaving()) {
      CatalogueStore().UpdateSysteem(*this);
      TPrjComp::update();
    }
    // Outside the test above, so operations that changed on their own are saved too.
    SaveBewerkingen();
    return;
  }
  if (GetOrigin() == OriginProgramma) {
    // A program system's operations change only in the data-entry mode.
    if (NeedsSaving()) {
      CatalogueStore().UpdateSysteem(*this);
      TPrjComp::update();
    }
    return;
  }
  if (NeedsSaving()) CatalogueStore().UpdateSysteem(*this);
  SaveBewerkingen();
  TPrjComp::update();
}

// The separator stands only between codes: N1 and O2 with ", " give "N1, O2". An empty list gives
// an empty text.
std::string TSysteemList::CodesAsString(const std::string& separator) const {
  std::string text;
  for (int i = 0; i < Count(); ++i)
    text += (i > 0 ? separator : "") + Get(i)->GetCode();
  return text;
}

void TSysteemList::SortOpCode() {
  Sort([](TSysteem* a, TSysteem* b) { return CompareTextCallback(a->GetCode(), b->GetCode()); });
}
