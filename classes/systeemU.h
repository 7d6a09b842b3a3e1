// Systems: ready-made, ordered sets of catalogue operations for one substrate,
// coded N... for new work and O... for maintenance. Their operations are read
// on first use.
#pragma once

#include <memory>
#include <string>

#include "classes/bewerkingU.h"
#include "classes/prjComp.h"

class TXmlWriter;

class TSysteem : public TPrjComp {
  ZYL_CLASS(TSysteem, TPrjComp)
 public:
  TSysteem() : TSysteem(-1, true) {}
  TSysteem(int id, bool visible) : TPrjComp(id, visible) {}

  // Trimmed and upper-cased; an invalid code is refused with its message and
  // the code stays.
  void SetCode(const std::string& code) override;
  // Not empty, and beginning with N or O.
  static bool CheckCode(const std::string& code, std::string& msg);
  bool IsNieuwbouw() const;
  const std::string& GetLangtekst() const { return langtekst_; }
  void SetLangtekst(const std::string& text) { SetIfChangedStr(text, langtekst_, this); }
  Tondergrond* GetOndergrond() const { return ondergrond_; }
  void SetOndergrond(Tondergrond* ondergrond);

  void EnsureBewerkingenGeladen();
  bool IsBewerkingenGeladen() const { return bewerkingenGeladen_; }
  TSysteemBewerking* GetSysteemBewerking(int i);
  int SysteemBewerkingCount();
  void AddSysteemBewerking(TSysteemBewerking* bewerking, bool queueNew);
  bool ContainsBewerking(const TBewerking* bewerking);
  void GetBewerkingen(TBewerkingList& list);
  void GetSysteemBewerkingen(TSysteemBewerkingList& list);
  void RemoveAllBewerkingen(bool queueDelete);
  // Deletes a stored system with its operations.
  void VerwijderSysteem();
  void SaveBewerkingen();

  TClass ChildListClass(int group, bool owning) const override;
  // Code (validated), name, long text and substrate.
  void Assign(const TIDObject* other) override;
  // Also clones of the other's operations.
  void AssignDynamic(const TIDObject* other) override;
  // A user copy with its own new operations.
  std::unique_ptr<TIDObject> CopyAsUserItem() const override;
  int ClassID() override { return 4017; }
  std::string GetXMLTag() override { return "sys"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  // The element, then the long text as character data.
  void WriteXML(TXmlWriter& writer) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;
  // No walk visits a system.
  void Accept(TVisitor&) override {}

  void savenew() override;
  void update() override;

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;

 private:
  std::string langtekst_;
  Tondergrond* ondergrond_ = nullptr;
  bool bewerkingenGeladen_ = false;
};

class TSysteemList : public TTypedListOf<TSysteem, TNamedIDlist> {
  ZYL_CLASS(TSysteemList, TNamedIDlist)
 public:
  TSysteem* GetSysteem(int i) const { return Get(i); }
  std::string CodesAsString(const std::string& separator) const;
  // By code, without regard to case.
  void SortOpCode();
};
ZYL_DECLARE_LISTO(TSysteem)
