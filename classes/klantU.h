// Customers: a name-address object with a code, a VAT number and a separate
// invoice address that may simply be the home address. The session keeps the
// customer list; every project holds its own copy of its customer, which a
// saved change of the contact data reaches through the session's observer.
#pragma once

#include <string>
#include <vector>

#include "classes/nawObjectU.h"

class TKlant : public TNawObject {
  ZYL_CLASS(TKlant, TNawObject)
 public:
  TKlant() : TKlant(-1, true) {}
  TKlant(int id, bool visible) : TNawObject(id, visible) {}
  // A new customer: unstored, a user item, the invoice address the home
  // address.
  static std::unique_ptr<TKlant> CreateNew();

  // ---- Contact changes (noted in the changed flag) ----

  void SetName(const std::string& name) override;
  void SetCode(const std::string& code) override;
  void SetEmail(const std::string& text) override;
  void SetVoorvoegsel(const std::string& text) override;
  void SetFax(const std::string& text) override;
  void SetLand(const std::string& text) override;
  void SetPlaats(const std::string& text) override;
  void SetPostcode(const std::string& text) override;
  void SetStraat(const std::string& text) override;
  void SetTelefoon(const std::string& text) override;
  void SetTelefoon2(const std::string& text) override;
  void SetMobiel(const std::string& text) override;
  void SetPostbus(const std::string& text) override;
  // The contact data changed since the customer was read or saved.
  bool IsGewijzigd() const { return gewijzigd_; }
  void ResetGewijzigd() { gewijzigd_ = false; }

  // ---- Invoice address ----

  // These also note a change in the changed flag.
  void SetFktStraat(const std::string& text);
  void SetFktPostcode(const std::string& text);
  void SetFktPlaats(const std::string& text);
  void SetFktLand(const std::string& text);
  void SetFktPostbus(const std::string& text);
  void SetBtwNr(const std::string& text);
  void SetFktAdresIsAdres(bool flag);
  // These only mark needs-saving.
  void SetFktNaam(const std::string& text);
  void SetFktVoorvoegsel(const std::string& text);
  void SetFktPostcodePostbus(const std::string& text);
  // The fields of the address through the setters above.
  void SetFactuurAdres(const TAdres& adres);
  // The stored invoice address.
  const TAdres& GetFactuurAdres() const { return factuurAdres_; }
  // Replaces the stored invoice address; needs-saving when it changed.
  void AssignFactuurAdres(const TAdres& adres);
  // The effective invoice address: the home address's field while the
  // invoice address is the home address, else the stored one.
  std::string GetFktStraat() const;
  std::string GetFktPostcode() const;
  std::string GetFktPlaats() const;
  std::string GetFktLand() const;
  std::string GetFktPostbus() const;
  const std::string& GetFktPostcodePostbus() const { return factuurAdres_.postcodePostbus; }
  const std::string& GetFktNaam() const { return fktNaam_; }
  const std::string& GetFktVoorvoegsel() const { return fktVoorvoegsel_; }
  bool GetFktAdresIsAdres() const { return fktAdresIsAdres_; }
  const std::string& GetBtwNr() const { return btwNr_; }

  // ---- Checks, copies, XML ----

  // "Naam van de klant mag niet leeg zijn", then the message of a separate
  // invoice address that is empty; empty when all is well.
  bool Controleer(std::string& message) const;
  bool IsEmpty() const override;
  // Code, VAT number, invoice data, the name-address part, then the changed
  // flag of the source.
  void Assign(const TIDObject* other) override;
  std::string GetXMLTag() override { return "klant"; }
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;

  // ---- Persistence ----

  void load() override;
  void savenew() override;
  // A changed customer is first passed on to the projects' copies (the
  // session's observer), then its row is written when needed.
  void update() override;
  int DbId() const override { return GetID(); }
  void RemoveDB() override;
  // The session deletes the customer and takes it out of its list.
  void Remove() override;

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;

 private:
  // Stores a different text, marks needs-saving and, when asked, the changed
  // flag.
  void ZetFkt(std::string& field, const std::string& text, bool contact);

  TAdres factuurAdres_;
  bool fktAdresIsAdres_ = true;
  std::string fktNaam_;
  std::string fktVoorvoegsel_;
  std::string btwNr_;
  bool gewijzigd_ = false;
};

ZYL_DECLARE_LISTS_FROM(TKlant, TNamedIDlist)
