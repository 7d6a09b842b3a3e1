// Id objects, named id objects and id lists: identity and origin rules, the
// needs-saving bookkeeping and the base behaviour of the persistence
// operations.
#include "classes/IDObject.h"

#include <algorithm>
#include <cmath>

#include "All/Intlist.h"
#include "All/XStringList.h"
#include "All/assocArrayU.h"
#include "All/invoerU.h"
#include "All/xmlU.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylStream.h"
#include "All/zylText.h"
#include "classes/ports/objectStore.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/classIdU.h"
#include "classes/dutchCollation.h"
#include "platform/scopeGuard.h"

// ---- TFieldComparer ----

void TFieldComparer::Report(const std::string& field, const std::string& self,
                            const std::string& param, const char* kindAttribute, const char* kind) {
  // Without a writer the comparison still gives its answer and just reports nothing.
  if (writer_ == nullptr) return;
  // The element is named after the field and carries both values and the kind of difference as
  // attributes.
  writer_->OpenElementWith(field, {"value_self", "value_param", kindAttribute},
                           {self, param, kind});
  writer_->CloseElement();
}

bool TFieldComparer::Text(const std::string& field, const std::string& self,
                          const std::string& param) {
  if (self == param) return true;
  Report(field, self, param, "diff_id", "1");
  return false;
}

bool TFieldComparer::Name(const std::string& field, const std::string& self,
                          const std::string& param) {
  // Names that differ only in their spaces count as equal, unlike in Text.
  if (SameTextIgnoringSpaces(self, param)) return true;
  Report(field, self, param, "diff_id", "1");
  return false;
}

bool TFieldComparer::Money(const std::string& field, int64_t self, int64_t param) {
  if (MoneyEqual(self, param)) return true;
  Report(field, MoneyToStr(self), MoneyToStr(param), "diff_id", "2");
  return false;
}

bool TFieldComparer::Single(const std::string& field, float self, float param) {
  // Both floats are rounded to whole money units first, so a difference that disappears in that
  // rounding is not reported.
  auto asMoney = [](float v) { return static_cast<int64_t>(std::llround(double{v} * MoneyScale)); };
  return Money(field, asMoney(self), asMoney(param));
}

bool TFieldComparer::Date(const std::string& field, double self, double param) {
  // Only the day counts; a different time on the same day is no difference.
  if (SameDay(self, param)) return true;
  Report(field, DateToDMYText(self), DateToDMYText(param), "diff_id", "2");
  return false;
}

bool TFieldComparer::Bool(const std::string& field, bool self, bool param) {
  if (self == param) return true;
  Report(field, BoolToTrueFalseText(self), BoolToTrueFalseText(param), "diff_id", "5");
  return false;
}

bool TFieldComparer::Ref(const std::string& field, const TNamedIdObject* self,
                         const TNamedIdObject* param) {
  // Compares the objects themselves, not their names: two different objects with the same name are
  // reported.
  if (self == param) return true;
  Report(field, NameOrUndefined(self), NameOrUndefined(param), "diffId", "4");
  return false;
}

// ---- TIDObject ----

void TIDObject::ShowNotImplemented(const char* operation) const {
  ShowMessageFmtBeep("%s is niet geimplementeerd voor %s", operation, ClassName());
}

// Fallback for classes without XML fields: the list comes back empty and the user sees a message,
// but the caller goes on.
void TIDObject::GetXMLFields(std::vector<std::string>& names) {
  names.clear();
  ShowMessageBeep("GetXMLFields is niet gedefinieerd voor class " + ClassName());
}

void TIDObject::GetXMLValues(std::vector<std::string>& values) {
  values.clear();
  ShowMessageBeep("GetXMLValues is niet gedefinieerd voor class " + ClassName());
}

std::unique_ptr<TXStringList> TIDObject::NewStringList() const {
  return std::make_unique<TXStringList>();
}

void TIDObject::SetCode(const std::string& code) {
  SetIfChangedStr(code, code_, this);
}

void TIDObject::SetOwner(TObject* owner) {
  // An object cannot pass straight from one owner to another; the first has to let go by setting
  // null. Setting the same owner again is allowed.
  ZYL_ASSERT(owner_ == nullptr || owner == nullptr || owner == owner_,
             "SetOwner: " + ClassName() + " heeft al een andere eigenaar");
  owner_ = owner;
}

void TIDObject::SetID(int id) {
  // A positive id is final: -1 to 12 and 12 to 12 are accepted, 12 to 15 raises. Going back to -1
  // is possible.
  if (id > 0 && id_ > 0 && id != id_)
    throw EZylException("ID twee maal geinitialiseerd in class: " + ClassName());
  id_ = id;
}

void TIDObject::SetOrder(int order) {
  SetIfChangedInt(order, order_, this);
}

int TIDObject::GetChangeState() const {
  if (IsProgramItem()) return 0;
  if (IsUserItem()) return 1;
  return 2;
}

int TIDObject::ClassID() {
  WarningDlg("ClassID", ClassName());
  return -1;
}

std::string TIDObject::GetTableName() {
  return ObjectStore().GetTableName(ClassType());
}

std::string TIDObject::NotInZyl1Text() {
  if (!IsUserItem()) return "";
  return classToStringNL(ClassType()) + " zit niet in de zyl1";
}

void TIDObject::ResetNew() {
  // With id -1 the next update takes the path of savenew, so the object is stored as a new one.
  id_ = -1;
  needsSaving_ = true;
}

std::unique_ptr<TIDObject> TIDObject::Clone() const {
  // Creates an object of the runtime class, so a clone made through a base pointer keeps its
  // derived type.
  TObject* made = ClassType()->CreateInstance();
  ZYL_ASSERT(made != nullptr, "Clone: " + ClassName() + " kan niet aangemaakt worden");
  // Ownership is taken before the fields are copied, so the new object is freed when the copying
  // raises.
  std::unique_ptr<TIDObject> clone(static_cast<TIDObject*>(made));
  clone->AssignDynamic(this);
  return clone;
}

void TIDObject::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  // The session may be absent, but when given it must offer the catalogue.
  ZYL_ASSERT(
      sessionData == nullptr || dynamic_cast<const TSessionCatalogue*>(sessionData) != nullptr,
      Format("In class %s is sd een %s en niet een BaseSessionData", SingleQuoted(ClassName()),
             SingleQuoted(sessionData->ClassName())));
  SetID(StrToInt(arr.GetValue("id")));
}

void TIDObject::WriteXML(TXmlWriter& writer) {
  std::vector<std::string> names, values;
  GetXMLFields(names);
  GetXMLValues(values);
  // The names and values are matched by position, so both overrides must fill their lists in the
  // same order. The element is still open on return, and closing it is up to the caller.
  writer.OpenElementWith(GetXMLTag(), names, values);
}

bool TIDObject::CompareWith(TIDObject* other, TXmlWriter* writer,
                            const std::vector<std::string>& extraNames,
                            const std::vector<std::string>& extraValues) {
  ZYL_ASSERT(other != nullptr, "CompareWith zonder object");
  // The writer is optional. With one, the element opened here surrounds the differences that
  // CompareFields reports, so it is closed only after that call.
  if (writer != nullptr) {
    std::vector<std::string> names{"id"}, values{IdAsString()};
    names.insert(names.end(), extraNames.begin(), extraNames.end());
    values.insert(values.end(), extraValues.begin(), extraValues.end());
    writer->OpenElementWith(GetXMLTag(), names, values);
  }
  TFieldComparer compare(writer);
  const bool same = CompareFields(other, compare);
  if (writer != nullptr) writer->CloseElement();
  return same;
}

bool TIDObject::CompareFields(TIDObject* other, TFieldComparer& compare) {
  // Overrides call this first and combine its answer with their own fields, as the named object
  // does.
  return compare.Bool("zichtbaar", visible_, other->visible_);
}

void TIDObject::AssignNewCode() {
  code_ = SessionProjects().NewCodeFor(*this);
}

void TIDObject::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (visible)
    Show();
  else
    Hide();
  visible_ = visible;
}

void TIDObject::Assign(const TIDObject* other) {
  ZYL_ASSERT(other != nullptr, "Assign zonder object");
  // A source of another class is reported but not refused; the base fields are still copied.
  if (!other->InheritsFrom(ClassType()))
    ShowMessageFmtBeep("Error in assign. Self is %s, parameter is %s", ClassName(),
                       other->ClassName());
  visible_ = other->visible_;
  // The flag is taken over from the source, not set. An override that calls this last therefore
  // loses the mark its own setters made.
  needsSaving_ = other->NeedsSaving();
}

TColor TIDObject::GetRowColour() const {
  // The first match decides, so the order of the tests is the order of precedence; white is left
  // for whatever matches none.
  if (IsProgramItem()) return RGBColor(255, 255, 128);
  if (IsChangedProgramItem()) return RGBColor(255, 255, 200);
  if (IsUserItem()) return RGBColor(128, 255, 128);
  return clWhite;
}

std::string TIDObject::GetXMLTag() {
  return Format("xmlcode van class %s", ClassName());
}

void TIDObject::EnsureLoaded() {
  // An object with id -1 has nothing stored to load.
  if (id_ == -1 || loaded_) return;
  // Set before loading, so that a call from within load returns at once instead of starting over.
  loaded_ = true;
  // When load raises, the mark is taken back and the next call tries again.
  auto notLoaded = platform::OnFailure([this] { loaded_ = false; });
  load();
}

void TIDObject::savenew() {
  // The base does only the bookkeeping; writing is up to the overrides. What was just saved is
  // complete in memory, so it also counts as loaded and EnsureLoaded will not read over it.
  needsSaving_ = false;
  loaded_ = true;
}

void TIDObject::update() {
  // Overrides that write only on a change must read the flag before calling this. A new object
  // goes on to savenew.
  needsSaving_ = false;
  if (id_ == -1) savenew();
}

int TIDObject::DbId() const {
  // A user item is known in the database by its user id, or else by its id less the offset: user
  // id 7 gives 7, and without one an id of UserIdOffset + 7 also gives 7.
  if (origin_ == OriginGebruiker) return userid_ != -1 ? userid_ : id_ - UserIdOffset;
  // A program item must not carry a user id, or its row could not be told from a user's row.
  ZYL_ASSERT(userid_ == -1, "DbId: programma-item " + ClassName() + " met een gebruikers-id");
  return id_;
}

std::unique_ptr<TIDObject> TIDObject::CopyAsUserItem() const {
  ZYL_ASSERT(origin_ == OriginProgramma, "CopyAsUserItem op een gebruikersitem " + ClassName());
  // The changes below are made on the clone; the program item itself stays as it was.
  std::unique_ptr<TIDObject> copy = Clone();
  copy->SetUserId(-1);
  copy->SetOrigin(OriginGebruiker);
  return copy;
}

void TIDObject::SetNeedsSavingDeep() {
  ShowNotImplemented("SetNeedsSavingDeep");
}

void TIDObject::Remove() {
  // Raises, where other operations without an implementation just show a message, so that a caller
  // cannot go on as if the object were gone.
  throw EZylException(Format("Remove is niet geimplementeerd voor %s", ClassName()));
}

void TIDObject::Hide() {
  // Hiding twice does not mark the object as changed again.
  if (!visible_) return;
  visible_ = false;
  needsSaving_ = true;
}

void TIDObject::Show() {
  if (!visible_) visible_ = true;
}

bool TIDObject::CanEdit(std::string& msg) const {
  const bool ok = IsEditable();
  // The message is emptied on success, so an old text does not remain with the caller.
  msg = ok ? "" : "U mag geen programma-onderdeel verwijderen of wijzigen";
  return ok;
}

bool TIDObject::IsDeletable() const {
  // In input mode program items may be deleted too; otherwise just those of another origin.
  return IsInvoerModus() || origin_ != OriginProgramma;
}

bool TIDObject::CanDelete(std::string& msg) const {
  // Tested before the general rule, so an already hidden program item is refused in input mode as
  // well.
  if (IsProgramItem() && !visible_) {
    msg = "Het is al onzichtbaar en het is samen met Palentor geïnstalleerd";
    return false;
  }
  const bool ok = IsDeletable();
  msg = ok ? ""
           : "Dit mag niet gewist worden omdat dit onderdeel bij het programma hoort "
             "(programmadatabase)";
  return ok;
}

void TIDObject::ResetToProgramVersion() {
  // Only a user's item that has a stored user id can be put back.
  ZYL_ASSERT(userid_ >= 0 && origin_ == OriginGebruiker,
             "ResetToProgramVersion: " + ClassName() + " is geen gebruikerskopie");
  ObjectStore().ResetToProgramVersion(*this);
  // The store has dealt with the object, so edits still waiting must not be saved over the program
  // version.
  needsSaving_ = false;
}

bool TIDObject::CanReset() const {
  std::string msg;
  return CanResetMsg(msg);
}

bool TIDObject::CanResetMsg(std::string& msg) const {
  msg.clear();
  if (IsInvoerModus()) {
    msg = "Reset kan niet in het invoerprogramma";
    return false;
  }
  if (origin_ == OriginProgramma) {
    msg = "Dit item is al zoals het bij installatie al bij het programma zat";
    return false;
  }
  // At this point the item is the user's. Without a program id it has no original to return to, so
  // only a user's version of a program item gets past this test.
  if (progid_ == -1) {
    msg =
        "Dit is een door u zelf ingevoerd item dat niet bij het programma geleverd is. U kunt "
        "daarom niet resetten";
    return false;
  }
  return true;
}

std::string TIDObject::OriginAsString() const {
  return origin_ == OriginGebruiker ? "gebruiker" : "programma";
}

void TIDObject::SetOriginFromString(const std::string& text) {
  // The inverse of OriginAsString. The match is exact, and any other text raises and leaves the
  // origin as it was.
  if (text == "gebruiker")
    origin_ = OriginGebruiker;
  else if (text == "programma")
    origin_ = OriginProgramma;
  else
    throw EZylException(Format("Onbekende codering voor datakind: %s", text));
}

void TIDObject::SetUserId(int userid) {
  SetIfChangedInt(userid, userid_, this);
}

TIDObject* NewIdObject(TClass cls, int id, bool visible) {
  // The class check makes the static cast below valid, because the class is known only at run
  // time.
  ZYL_ASSERT(cls != nullptr && cls->InheritsFrom(TIDObject::StaticClass()),
             "NewIdObject: geen id-class");
  TObject* made = cls->CreateInstance();
  ZYL_ASSERT(made != nullptr, std::string("NewIdObject: ") + cls->name + " is abstract");
  TIDObject* obj = static_cast<TIDObject*>(made);
  // The fields are written directly, so that giving the object its identity does not mark it as
  // changed. The caller receives a raw pointer and has to take ownership.
  obj->id_ = id;
  obj->visible_ = visible;
  return obj;
}

// ---- TNamedIdObject ----

TNamedIdObject::~TNamedIdObject() = default;

bool TNamedIdObject::IsEmpty() const {
  // A name of blanks alone counts as empty.
  return IsBlank(name_);
}

void TNamedIdObject::Assign(const TIDObject* other) {
  ZYL_ASSERT(other != nullptr, "Assign zonder object");
  // The name goes first: its setter may mark this object as changed, after which the base call
  // puts the source's flag in place.
  if (const auto* named = dynamic_cast<const TNamedIdObject*>(other)) SetName(named->GetName());
  TIDObject::Assign(other);
}

void TNamedIdObject::LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) {
  TIDObject::LoadFromAssoc(arr, sessionData);
  // The base call has already set this id; SetID accepts the same number a second time.
  SetID(arr.GetInt("id"));
  SetName(arr.GetValue("naam"));
}

bool TNamedIdObject::CompareFields(TIDObject* other, TFieldComparer& compare) {
  bool same = TIDObject::CompareFields(other, compare);
  const auto* named = dynamic_cast<const TNamedIdObject*>(other);
  // The other object may be of any id class, so the cast is checked before its name is read.
  ZYL_ASSERT(named != nullptr, "CompareWith van een " + other->ClassName());
  // Both comparisons run, so that the report lists every difference.
  same = compare.Name("naam", name_, named->name_) && same;
  return same;
}

void TNamedIdObject::SetName(const std::string& name) {
  SetIfChangedStr(name, name_, this);
}

void TNamedIdObject::LoadMemo() {
  if (memoLoaded_) return;
  // Marked before the store is called, so that using the memo during loading does not start a
  // second load.
  memoLoaded_ = true;
  memoChanged_ = false;
  // The stream exists before anything is read, so an object that was never stored simply has an
  // empty memo.
  memo_ = std::make_unique<TMemoryStream>();
  if (GetID() != -1) ObjectStore().LoadExtraInfo(*this);
}

void TNamedIdObject::SaveMemoToStream(TStream& stream) {
  LoadMemo();
  // Copying starts at the current position, so the memo is rewound first; otherwise a second call
  // would find it at its end.
  memo_->SetPosition(0);
  stream.CopyFrom(*memo_, memo_->Size());
}

void TNamedIdObject::LoadMemoFromStream(TStream& stream) {
  // The text is read into a separate stream and swapped in afterwards, so the old memo survives
  // when reading raises.
  auto copy = std::make_unique<TMemoryStream>();
  copy->LoadFromStream(stream);
  memo_ = std::move(copy);
  // The memo now holds this text; a later first use must not read it over.
  memoLoaded_ = true;
  SetNeedsSaving(false);
}

void TNamedIdObject::SaveMemo() {
  // A memo that was not loaded cannot have been changed, so saving does not fetch it first.
  if (!memoLoaded_) return;
  // The memo is stored with the object's id, so the object itself must be saved before its memo.
  // This holds for an unchanged memo too, once it is loaded.
  ZYL_ASSERT(GetID() != -1, "SaveMemo van een niet opgeslagen " + ClassName());
  if (!memoChanged_) return;
  memoChanged_ = false;
  ObjectStore().SaveExtraInfo(*this);
}

std::string TNamedIdObject::MemoAsString() {
  LoadMemo();
  return memo_->DataString();
}

// ---- TIdList ----

void TIdList::Move(int fromIndex, int toIndex) {
  TTypedList::Move(fromIndex, toIndex);
  // The order numbers follow the positions in the list, so they are set again after each move.
  Renumber();
}

int TIdList::CompareReversed(TIDObject* a, TIDObject* b) const {
  // The comparison function is kept by SortDescendingWith, which must have run first.
  ZYL_ASSERT(storedCompare_ != nullptr, "CompareReversed zonder vergelijkfunctie");
  return -storedCompare_(storedContext_, a, b);
}

int TIdList::CompareById(TIDObject* a, TIDObject* b) {
  const int x = a->GetID(), y = b->GetID();
  // Gives -1, 0 or 1 without subtracting the ids, which could overflow: for 3 and 5 it is 0 - 1 =
  // -1.
  return (x > y) - (x < y);
}

bool TIdList::AnyNeedsSaving() const {
  for (TIDObject* o : *this)
    if (o->NeedsSaving()) return true;
  return false;
}

int TIdList::CountNeedsSaving() const {
  int n = 0;
  for (TIDObject* o : *this)
    if (o->NeedsSaving()) ++n;
  return n;
}

void TIdList::RemoveObject(TIDObject* obj) {
  ZYL_ASSERT(obj != nullptr, "RemoveObject zonder object");
  // Only stored objects may be taken out this way. One that is not in the list is passed over
  // silently.
  ZYL_ASSERT(obj->GetID() != -1, "RemoveObject van een niet opgeslagen " + obj->ClassName());
  const int i = IndexOf(obj);
  if (i >= 0) Delete(i);
}

TIDObject* TIdList::FindByID(int id) const {
  for (TIDObject* o : *this)
    if (o->GetID() == id) return o;
  return nullptr;
}

int TIdList::IndexOfId(int id) const {
  for (int i = 0; i < Count(); ++i)
    if (Get(i)->GetID() == id) return i;
  return -1;
}

void TIdList::Renumber() {
  // SetOrder marks an object only when its number differs. After moving the item at 3 to 1 in a
  // numbered list, just the items now at 1, 2 and 3 need saving.
  for (int i = 0; i < Count(); ++i)
    Get(i)->SetOrder(i);
}

void TIdList::SortById() {
  StableSort(&TIdList::CompareById);
}

void TIdList::SortByOrder() {
  StableSort([](TIDObject* a, TIDObject* b) {
    const int x = a->GetOrderNr(), y = b->GetOrderNr();
    return (x > y) - (x < y);
  });
}

void TIdList::SortWith(TIdCompare compare, void* context) {
  StableSort([compare, context](TIDObject* a, TIDObject* b) { return compare(context, a, b); });
}

void TIdList::SortDescendingWith(TIdCompare compare, void* context) {
  // Kept in the list because CompareReversed reads them from there. Reversing the comparison
  // instead of the sorted list leaves equal items in their existing order.
  storedCompare_ = compare;
  storedContext_ = context;
  StableSort([this](TIDObject* a, TIDObject* b) { return CompareReversed(a, b); });
}

void TIdList::SortDirected(bool ascending, TIdCompare compare, void* context) {
  if (ascending)
    SortWith(compare, context);
  else
    SortDescendingWith(compare, context);
}

void TIdList::RemoveDoubles() {
  // Deleting from an owning list could free an object that still stands in it at another place.
  ZYL_ASSERT(!OwnsItem(), "RemoveDoubles op een lijst die zijn items bezit");
  if (Count() < 2) return;
  // The first entry of every id stays, also when the same object stands in
  // the list more than once.
  std::vector<int> seen;
  // The index moves on only when an item stays, since a deletion brings the next one to the same
  // place. Ids 4, 7, 4 become 4, 7. Unstored items all have id -1, so just the first of them
  // stays.
  for (int i = 0; i < Count();) {
    const int id = Get(i)->GetID();
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
      Delete(i);
    } else {
      seen.push_back(id);
      ++i;
    }
  }
}

void TIdList::RemoveIds(const TIntList& ids) {
  // From the back, so that a deletion does not shift the items still to be tested.
  for (int i = Count() - 1; i >= 0; --i)
    if (ids.IndexOf(Get(i)->GetID()) >= 0) Delete(i);
}

void TIdList::SaveAll() {
  for (int i = 0; i < Count(); ++i) {
    TIDObject* o = Get(i);
    // New items are inserted and stored ones updated, in list order; whether an unchanged item is
    // written is left to its own update.
    if (o->GetID() == -1)
      o->savenew();
    else
      o->update();
  }
}

// ---- TNamedIDlist ----

TNamedIdObject* TNamedIDlist::FindByName(const std::string& name) const {
  for (TNamedIdObject* o : *this)
    if (SameNameNl(o->GetName(), name)) return o;
  return nullptr;
}

void TNamedIDlist::SortByName() {
  StableSort([](TIDObject* a, TIDObject* b) {
    return CompareNamesNlNoCase(static_cast<TNamedIdObject*>(a)->GetName(),
                                static_cast<TNamedIdObject*>(b)->GetName());
  });
}

// ---- Free routines ----

void SetIfChangedDate(double date, double& field, TIDObject* owner) {
  // Another time on the same day leaves both the field and the owner's flag untouched.
  if (SameDay(date, field)) return;
  field = date;
  if (owner) owner->SetNeedsSaving(true);
}

int IdOf(const TIDObject* obj) {
  // No object gives -1, the same answer as an object that is not stored yet.
  return obj ? obj->GetID() : -1;
}

TColor RowColourOf(const TIDObject* obj) {
  return obj ? obj->GetRowColour() : clWindow;
}

std::string NameOrUndefined(const TNamedIdObject* obj) {
  return obj ? obj->GetName() : "undefined";
}

bool IsOwnedBy(const TIDObject* obj, const TObject* ancestor) {
  if (obj == nullptr || ancestor == nullptr) return false;
  // Climbs from owner to owner until the ancestor is found. An owner that is no id object ends the
  // climb after it has been compared itself. The object does not count as its own owner;
  // IsSelfOrOwnedBy adds that case.
  for (const TObject* o = obj->GetOwner(); o != nullptr;) {
    if (o == ancestor) return true;
    const auto* idObj = dynamic_cast<const TIDObject*>(o);
    o = idObj ? idObj->GetOwner() : nullptr;
  }
  return false;
}

bool IsSelfOrOwnedBy(const TIDObject* obj, const TObject* ancestor) {
  return obj != nullptr && (obj == ancestor || IsOwnedBy(obj, ancestor));
}

std::string GetVerpakkingNaam(const TNamedIdObject* packaging) {
  return packaging ? packaging->GetName() : "Onbekend";
}
