// Customers. For now the name, code and address texts that a project keeps in
// its own copy of its customer; the customer's full record, its storage and
// the export come with the customer administration.
#pragma once

#include <string>

#include "All/zylMoney.h"
#include "classes/IDObject.h"

// The address texts of a customer, copied as one.
struct TKlantTeksten {
  std::string voorvoegsel;
  std::string straat;
  std::string postcode;
  std::string plaats;
  std::string land;
  std::string telefoon;
  std::string telefoon2;
  std::string mobiel;
  std::string fax;
  // The invoice address.
  std::string fktStraat;
  std::string fktPostcode;
  std::string fktPlaats;
  std::string fktLand;
};

class TKlant : public TNamedIdObject, public TKlantTeksten {
  ZYL_CLASS(TKlant, TNamedIdObject)
 public:
  TKlant() = default;
  TKlant(int id, bool visible) : TNamedIdObject(id, visible) {}

  // The name, code and every address text.
  void Assign(const TIDObject* other) override;
};

// A staff member, for now as far as the bookings of hours need one: the name
// and the two hourly rates; the staff administration completes it.
class Tpersoneel : public TNamedIdObject {
  ZYL_CLASS(Tpersoneel, TNamedIdObject)
 public:
  Tpersoneel() = default;
  Tpersoneel(int id, bool visible) : TNamedIdObject(id, visible) {}

  TMoney GetUurloonInkoop() const { return uurloonInkoop_; }
  // Leaves needs-saving as it is.
  void SetUurloonInkoop(TMoney amount) { uurloonInkoop_ = amount; }
  TMoney GetUurloonVerkoop() const { return uurloonVerkoop_; }
  void SetUurloonVerkoop(TMoney amount) { SetIfChangedCurr(amount, uurloonVerkoop_, this); }

 private:
  TMoney uurloonInkoop_ = 0;
  TMoney uurloonVerkoop_ = 0;
};
