// Name-address objects: the shared base of customers, suppliers, their
// contact persons and staff members (a name prefix, a postal address, e-mail,
// fax, three phone numbers and a bank account), and the plain address record
// with its free routines.
#pragma once

#include <string>
#include <vector>

#include "classes/prjComp.h"

struct TAdres {
  std::string straat;
  std::string postbus;
  std::string postcodePostbus;
  std::string postcode;
  std::string plaats;
  std::string land;
};

// All six texts empty.
void WisAdres(TAdres& adres);
// All six texts equal (case-sensitive).
bool AdressenGelijk(const TAdres& a, const TAdres& b);
// Equal addresses: true and nothing copied; otherwise the six texts are
// copied and the answer is false.
bool KopieerAdres(const TAdres& bron, TAdres& doel);
// Street, postcode, place and PO box all blank.
bool IsAdresLeeg(const TAdres& adres);
// Postcode (else place) and street joined by ", ", then ", " and the country
// ("Nederland" when blank); empty without postcode and place.
std::string MaakAdresZoektekst(const TAdres& adres);
bool IsAdresZoekbaar(const TAdres& adres);

class TNawObject : public TPrjComp {
  ZYL_CLASS(TNawObject, TPrjComp)
 public:
  TNawObject() = default;
  TNawObject(int id, bool visible) : TPrjComp(id, visible) {}

  // ---- Virtual operations: each setter stores a different text and marks
  // needs-saving; descendants note their own changes ----

  // Postcode and place joined by one blank (either alone).
  virtual std::string GetPostcodePlaats() const;
  virtual void SetEmail(const std::string& text);
  virtual void SetVoorvoegsel(const std::string& text);
  virtual void SetFax(const std::string& text);
  virtual void SetLand(const std::string& text);
  virtual void SetPlaats(const std::string& text);
  virtual void SetPostcode(const std::string& text);
  virtual void SetStraat(const std::string& text);
  virtual void SetTelefoon(const std::string& text);
  virtual void SetTelefoon2(const std::string& text);
  virtual void SetMobiel(const std::string& text);
  virtual std::string GetPostbus() const { return adres_.postbus; }
  virtual std::string GetPostcodePostbus() const { return adres_.postcodePostbus; }
  virtual void SetPostbus(const std::string& text);
  virtual void SetPostcodePostbus(const std::string& text);
  virtual void SetRekeningnummer(const std::string& text);

  // ---- Fields ----

  const std::string& GetEmail() const { return email_; }
  const std::string& GetVoorvoegsel() const { return voorvoegsel_; }
  const TAdres& GetAdres() const { return adres_; }
  const std::string& GetStraat() const { return adres_.straat; }
  const std::string& GetPostcode() const { return adres_.postcode; }
  const std::string& GetPlaats() const { return adres_.plaats; }
  const std::string& GetLand() const { return adres_.land; }
  const std::string& GetFax() const { return fax_; }
  const std::string& GetTelefoon() const { return telefoon_; }
  const std::string& GetTelefoon2() const { return telefoon2_; }
  const std::string& GetRekeningnummer() const { return rekeningnummer_; }
  const std::string& GetMobiel() const { return mobiel_; }
  bool HeeftPostbus() const;
  // The trimmed name, after the trimmed prefix and a blank when there is one.
  std::string GetVolledigeNaam() const;
  // The whole home address; needs-saving when it changed.
  void SetAdres(const TAdres& adres);

  // ---- Overrides ----

  // Name, the contact texts and the address all blank.
  bool IsEmpty() const override;
  // The id-object state, then through the setters the name, prefix,
  // address, phones, fax, e-mail and the bank account.
  void Assign(const TIDObject* other) override;
  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  void LoadFromAssoc(const TAssocArr& arr, TObject* sessionData) override;

 protected:
  bool CompareFields(TIDObject* other, TFieldComparer& compare) override;
  // Stores a text that differs and marks needs-saving; answers whether it
  // changed.
  bool Zet(std::string& field, const std::string& text);

 private:
  std::string email_;
  std::string voorvoegsel_;
  TAdres adres_;
  std::string fax_;
  std::string telefoon_;
  std::string telefoon2_;
  std::string rekeningnummer_;
  std::string mobiel_;
};

// Sorted by name without regard to case.
class TNawList : public TTypedListOf<TNawObject, TNamedIDlist> {
  ZYL_CLASS(TNawList, TNamedIDlist)
 public:
  static int Compare(TIDObject* a, TIDObject* b);
  void Sort();
};
