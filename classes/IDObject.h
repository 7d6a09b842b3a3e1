// Root of every persistent data object: identity in the two catalogues (zyl1,
// the program's data; zyl2, the user's), owner, code, order, visibility, the
// loaded and needs-saving flags and the persistence operations that each data
// class implements against the data layer; the named object with its extra
// info; and the lists of id objects. Not thread-safe: objects belong to the
// thread that made them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "All/TypedLi.h"
#include "All/zylBase.h"
#include "All/zylStream.h"

class TIntList;
class TXStringList;
class TAssocArr;
class TXmlWriter;
class TIDObject;
class TNamedIdObject;

// The comparison routines of CompareWith: each compares one persistent field,
// writes a difference element when a writer is given and the values differ,
// and answers whether they are equal.
class TFieldComparer {
 public:
  explicit TFieldComparer(TXmlWriter* writer) : writer_(writer) {}
  // The writer of the difference report; nullptr when none is written.
  TXmlWriter* Writer() const { return writer_; }
  bool Text(const std::string& field, const std::string& self, const std::string& param);
  // Names compare with white space removed and without regard to case.
  bool Name(const std::string& field, const std::string& self, const std::string& param);
  // Amounts within 0.02 count as equal.
  bool Money(const std::string& field, int64_t self, int64_t param);
  bool Single(const std::string& field, float self, float param);
  // Dates on the same day count as equal.
  bool Date(const std::string& field, double self, double param);
  bool Bool(const std::string& field, bool self, bool param);
  // References to other objects, shown by their names.
  bool Ref(const std::string& field, const TNamedIdObject* self, const TNamedIdObject* param);

 private:
  void Report(const std::string& field, const std::string& self, const std::string& param,
              const char* kindAttribute, const char* kind);
  TXmlWriter* writer_;
};

// The class library's colour: $00BBGGRR, or a system colour with the high byte
// set.
using TColor = uint32_t;
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<TColor>(r) | static_cast<TColor>(g) << 8 | static_cast<TColor>(b) << 16;
}
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clWindow = 0xFF000005;

// Rows of the user catalogue carry their row id plus this offset as id, so
// that ids of the two catalogues never meet.
inline constexpr int UserIdOffset = 600000;

// Origins of an item.
enum : uint8_t { OriginProgramma = 0, OriginGebruiker = 1 };

class TIDObject : public TObject {
  ZYL_CLASS(TIDObject, TObject)
 public:
  // CreateNew: unstored and visible.
  TIDObject() : TIDObject(-1, true) {}
  TIDObject(int id, bool visible) : id_(id), visible_(visible) {}
  ~TIDObject() override = default;
  TIDObject(const TIDObject&) = delete;
  TIDObject& operator=(const TIDObject&) = delete;

  // ---- Virtual operations ----

  virtual void GetXMLFields(std::vector<std::string>& names);
  virtual void GetXMLValues(std::vector<std::string>& values);
  virtual void GetExtraXMLFields(std::vector<std::string>& names) { names.clear(); }
  // A new empty string list; the caller owns it.
  virtual std::unique_ptr<TXStringList> NewStringList() const;

  virtual void SetOpened(bool flag) { opened_ = flag; }
  virtual bool IsOpened() const { return opened_; }
  // Containers pass the flag on to their parts.
  virtual void SetOpenedDeep(bool flag) { SetOpened(flag); }

  virtual const std::string& GetCode() const { return code_; }
  virtual void SetCode(const std::string& code);

  virtual TObject* GetOwner() const { return owner_; }
  // An owner once set may only be cleared or set again to the same object.
  virtual void SetOwner(TObject* owner);
  virtual void SetOrigId(int progid) { progid_ = progid; }

  virtual void SetNeedsSaving(bool flag) { needsSaving_ = flag; }
  // Containers include their owned parts.
  virtual bool NeedsSaving() const { return needsSaving_; }

  // A second, different positive id is refused.
  virtual void SetID(int id);
  virtual int GetID() const { return id_; }
  virtual void SetOrder(int order);
  virtual bool IsEmpty() const { return false; }
  virtual uint8_t GetOrigin() const { return origin_; }
  virtual void SetOrigin(uint8_t origin) { origin_ = origin; }
  // 0 unchanged program item, 1 made by the user, 2 user copy of a program item.
  virtual int GetChangeState() const;
  virtual int ClassID();
  virtual std::string GetTableName();
  virtual std::string NotInZyl1Text();
  virtual void SetOwnerUnchecked(TObject* owner) { owner_ = owner; }
  // Reads "id"; a session-data object that is given must be one.
  virtual void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData);
  // Opens the object's element (the caller closes it).
  virtual void WriteXML(TXmlWriter& writer);
  // Makes the next save insert the object as a new row.
  virtual void ResetNew();
  // A new instance of the object's own class with this object assigned to it.
  virtual std::unique_ptr<TIDObject> Clone() const;
  // Compares the persistent fields with another object of the class; with a
  // writer the differences are written inside an element of the object's tag
  // with its id and the caller's extra attributes.
  virtual bool CompareWith(TIDObject* other, TXmlWriter* writer,
                           const std::vector<std::string>& extraNames = {},
                           const std::vector<std::string>& extraValues = {});
  virtual void AssignNewCode();
  virtual void SetVisible(bool visible);
  virtual void Assign(const TIDObject* other);
  virtual bool IsProgramItem() const { return origin_ == OriginProgramma && userid_ == -1; }
  virtual bool IsUserItem() const { return origin_ == OriginGebruiker && progid_ == -1; }
  virtual bool IsChangedProgramItem() const { return origin_ == OriginGebruiker && progid_ != -1; }
  virtual TColor GetRowColour() const;
  virtual std::string GetXMLTag();
  // Reads the object on first access; a failing load leaves it unloaded.
  virtual void EnsureLoaded();

  // ---- Persistence and catalogue operations (the dynamic operations) ----

  // Overrides read their row and children, then call this.
  virtual void load() { loaded_ = true; }
  // Overrides insert their row (the data layer draws the id), then call this.
  virtual void savenew();
  // Overrides write their row when needed and save their parts, then call this.
  virtual void update();
  // The id of the object's row in its own catalogue.
  virtual int DbId() const;
  virtual std::unique_ptr<TIDObject> CopyAsUserItem() const;
  virtual void SetNeedsSavingDeep();
  // Overrides delete the object's rows and its children's.
  virtual void Remove();
  virtual void Hide();
  virtual void Show();
  virtual bool Validate(std::string& msg) {
    msg.clear();
    return true;
  }
  virtual bool IsEditable() const { return origin_ == OriginGebruiker; }
  virtual bool CanEdit(std::string& msg) const;
  virtual bool IsDeletable() const;
  virtual bool CanDelete(std::string& msg) const;
  // The copy that Clone uses; descendants may copy more than Assign does.
  virtual void AssignDynamic(const TIDObject* other) { Assign(other); }
  virtual void ResetToProgramVersion();
  virtual bool CanReset() const;
  virtual bool CanResetMsg(std::string& msg) const;

  // ---- Plain operations ----

  std::string IdAsString() const { return std::to_string(GetID()); }
  std::string ProgIdAsString() const { return std::to_string(progid_); }
  std::string UserIdAsString() const { return std::to_string(userid_); }
  // "programma" or "gebruiker".
  std::string OriginAsString() const;
  void SetOriginFromString(const std::string& text);
  void SetUserId(int userid);
  int GetUserId() const { return userid_; }
  int GetProgId() const { return progid_; }
  void ClearOwner() { owner_ = nullptr; }
  // The order number among the siblings (GetOrder of a component is its work order).
  int GetOrderNr() const { return order_; }
  bool IsVisible() const { return visible_; }
  bool IsLoaded() const { return loaded_; }
  void SetLoaded(bool flag) { loaded_ = flag; }
  int GetSortIndex() const { return sortIndex_; }
  void SetSortIndex(int index) { sortIndex_ = index; }

 protected:
  // Message of an operation that the class does not support, shown with beep.
  void ShowNotImplemented(const char* operation) const;
  // The fields CompareWith compares; descendants add theirs after calling this.
  virtual bool CompareFields(TIDObject* other, TFieldComparer& compare);

 private:
  friend TIDObject* NewIdObject(TClass cls, int id, bool visible);

  int id_;
  bool opened_ = false;
  std::string code_;
  TObject* owner_ = nullptr;
  bool visible_;
  int order_ = 0;
  uint8_t origin_ = OriginProgramma;
  int userid_ = -1;
  int progid_ = -1;
  int sortIndex_ = 0;
  bool loaded_ = false;
  bool needsSaving_ = false;
};

// Create(id, visible) through a class reference: a new instance of the class
// (which must be an id object) with that id and visible flag; the caller owns it.
TIDObject* NewIdObject(TClass cls, int id, bool visible);

class TNamedIdObject : public TIDObject {
  ZYL_CLASS(TNamedIdObject, TIDObject)
 public:
  TNamedIdObject() = default;
  TNamedIdObject(int id, bool visible) : TIDObject(id, visible) {}
  ~TNamedIdObject() override;

  bool IsEmpty() const override;
  void Assign(const TIDObject* other) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;

  virtual void SetName(const std::string& name);
  virtual const std::string& GetName() const { return name_; }
  virtual std::string GetDescription() const { return ""; }

  // The extra info, read from the data layer on first use.
  void LoadMemo();
  void SaveMemoToStream(TStream& stream);
  // Replaces the memo by a copy of the stream; the editor that calls it marks
  // the memo changed itself.
  void LoadMemoFromStream(TStream& stream);
  void SaveMemo();
  std::string MemoAsString();
  bool IsMemoLoaded() const { return memoLoaded_; }
  bool IsMemoChanged() const { return memoChanged_; }
  void SetMemoChanged(bool flag) { memoChanged_ = flag; }

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;

 private:
  std::string name_;
  std::unique_ptr<TMemoryStream> memo_;
  bool memoLoaded_ = false;
  bool memoChanged_ = false;
};

// ---- Change-checked setters of data fields ----

// Stores the value and marks the owner only when the value differs (texts
// compare case-sensitively).
template <class T>
void SetIfChanged(const T& value, T& field, TIDObject* owner) {
  if (field == value) return;
  field = value;
  if (owner) owner->SetNeedsSaving(true);
}
inline void SetIfChangedInt(int value, int& field, TIDObject* owner) {
  SetIfChanged(value, field, owner);
}
inline void SetIfChangedCurr(int64_t value, int64_t& field, TIDObject* owner) {
  SetIfChanged(value, field, owner);
}
inline void SetIfChangedStr(const std::string& value, std::string& field, TIDObject* owner) {
  SetIfChanged(value, field, owner);
}
inline void SetIfChangedFloat(double value, double& field, TIDObject* owner) {
  SetIfChanged(value, field, owner);
}
// Dates (TDateTime) compare by calendar day.
void SetIfChangedDate(double date, double& field, TIDObject* owner);

// ---- Lists ----

// Compare function of the id lists' sorts: (context, item1, item2).
using TIdCompare = int (*)(void* context, TIDObject* item1, TIDObject* item2);

class TIdList : public TTypedListOf<TIDObject> {
  ZYL_CLASS(TIdList, TTypedList)
 public:
  TIdList() = default;

  void Move(int fromIndex, int toIndex) override;

  int CompareReversed(TIDObject* a, TIDObject* b) const;
  static int CompareById(TIDObject* a, TIDObject* b);
  bool AnyNeedsSaving() const;
  int CountNeedsSaving() const;
  // Deletes a stored object from the list (freed when the list owns it).
  void RemoveObject(TIDObject* obj);
  TIDObject* FindByID(int id) const;
  int IndexOfId(int id) const;
  // order := index for every item.
  void Renumber();

  // The sorts are stable: items that compare equal keep their order.
  void SortById();
  void SortByOrder();
  void SortWith(TIdCompare compare, void* context);
  void SortDescendingWith(TIdCompare compare, void* context);
  void SortDirected(bool ascending, TIdCompare compare, void* context);

  // Removes later items whose id occurs earlier (non-owning lists only).
  void RemoveDoubles();
  void RemoveIds(const TIntList& ids);
  // savenew for unstored items, update for the others, in list order.
  void SaveAll();
  void SaveAllNew() { SaveAll(); }

 protected:
  template <class F>
  void StableSort(F compare);

 private:
  TIdCompare storedCompare_ = nullptr;
  void* storedContext_ = nullptr;
};

class TIdListO : public TIdList {
  ZYL_CLASS(TIdListO, TIdList)
 public:
  TIdListO() { SetOwnsItem(true); }
};

class TNamedIDlist : public TTypedListOf<TNamedIdObject, TIdList> {
  ZYL_CLASS(TNamedIDlist, TIdList)
 public:
  TNamedIDlist() = default;
  // The first item whose name equals the text without regard to case, and
  // the sort by name, both in the Dutch collation (classes/dutchCollation.h).
  TNamedIdObject* FindByName(const std::string& name) const;
  void SortByName();
};

class TNamedIDlistO : public TNamedIDlist {
  ZYL_CLASS(TNamedIDlistO, TNamedIDlist)
 public:
  TNamedIDlistO() { SetOwnsItem(true); }
};

// ---- Free routines ----

// The id; -1 for none.
int IdOf(const TIDObject* obj);
// The row colour; the system window colour for none.
TColor RowColourOf(const TIDObject* obj);
// The name; "undefined" for none.
std::string NameOrUndefined(const TNamedIdObject* obj);
// Whether the ancestor is met walking the owner chain upwards.
bool IsOwnedBy(const TIDObject* obj, const TObject* ancestor);
bool IsSelfOrOwnedBy(const TIDObject* obj, const TObject* ancestor);
// The name of a packaging; "Onbekend" for none.
std::string GetVerpakkingNaam(const TNamedIdObject* packaging);

template <class F>
void TIdList::StableSort(F compare) {
  for (int i = 0; i < Count(); ++i)
    Get(i)->SetSortIndex(i);
  TTypedList::Sort([&compare](TObject* a, TObject* b) {
    TIDObject* x = static_cast<TIDObject*>(a);
    TIDObject* y = static_cast<TIDObject*>(b);
    const int r = compare(x, y);
    if (r != 0) return r;
    ZYL_ASSERT(Is<TIDObject>(a) && Is<TIDObject>(b), "sorteren van geen id-objecten");
    const int d = x->GetSortIndex() - y->GetSortIndex();
    return (d > 0) - (d < 0);
  });
}
