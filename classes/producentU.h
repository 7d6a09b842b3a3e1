// Suppliers ("fabrikant" in messages) with their one contact person. The
// program's suppliers live in zyl1, the user's and user copies of program
// suppliers in zyl2; the standard supplier (id 4) is never deleted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classes/nawObjectU.h"

class Tproducent;
class TArtikelList;

class TContactPersoon : public TNawObject {
  ZYL_CLASS(TContactPersoon, TNawObject)
 public:
  TContactPersoon() = default;
  TContactPersoon(int id, bool visible) : TNawObject(id, visible) {}

  Tproducent* GetProducent() const { return producent_; }
  void SetProducent(Tproducent* producent) { producent_ = producent; }
  // The name-address fields; a contact person keeps the supplier it belongs
  // to (taking the source's would leave it pointing at another supplier).
  void Assign(const TIDObject* other) override;

 private:
  Tproducent* producent_ = nullptr;
};

class Tproducent : public TNawObject {
  ZYL_CLASS(Tproducent, TNawObject)
 public:
  Tproducent() : Tproducent(-1, true) {}
  // With a new, empty contact person.
  Tproducent(int id, bool visible);
  ~Tproducent() override;

  TContactPersoon* GetContactPersoon() const { return contactpersoon_.get(); }
  bool IsStandaardProducent() const;
  // Appends the session's articles of this supplier (only the visible ones
  // when asked).
  void GetArtikelen(bool alleenZichtbaar, TArtikelList& list);
  // The deletion check; ookWeg are articles that go away as well.
  bool KanVerwijderen(std::string& message, const TArtikelList* ookWeg = nullptr);

  int ClassID() override;
  std::string GetDescription() const override { return "Producent"; }
  std::string GetXMLTag() override { return "prod"; }
  // Its own flag, or else the contact person's.
  bool NeedsSaving() const override;
  std::string NotInZyl1Text() override;
  // The name-address fields, then the contact person's.
  void Assign(const TIDObject* other) override;
  void AssignDynamic(const TIDObject* other) override;
  bool Validate(std::string& message) override;
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;

  void load() override;
  void savenew() override;
  void update() override;
  // The session deletes a user's supplier, hides and saves a program one.
  void Remove() override;

 private:
  std::unique_ptr<TContactPersoon> contactpersoon_;
};

class TProducentList : public TTypedListOf<Tproducent, TNawList> {
  ZYL_CLASS(TProducentList, TNawList)
};
class TProducentListO : public TProducentList {
  ZYL_CLASS(TProducentListO, TProducentList)
 public:
  TProducentListO() { SetOwnsItem(true); }
};
