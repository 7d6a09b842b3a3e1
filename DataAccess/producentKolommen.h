// The text columns of table producent with the supplier's and its contact
// person's fields they hold: the loader reads and the writers write the same
// list, so that no column is read without being written or the other way
// round (fax and contEmail once were).
#pragma once

#include <string>

#include "classes/producentU.h"

struct TProducentKolom {
  const char* name;
  // The column belongs to the contact person.
  bool contact;
  std::string (*get)(const TNawObject&);
  void (*set)(TNawObject&, const std::string&);
};

inline constexpr TProducentKolom kProducentKolommen[] = {
    {"naam", false, [](const TNawObject& o) { return o.GetName(); },
     [](TNawObject& o, const std::string& s) { o.SetName(s); }},
    {"postbus", false, [](const TNawObject& o) { return o.GetPostbus(); },
     [](TNawObject& o, const std::string& s) { o.SetPostbus(s); }},
    {"postcode", false, [](const TNawObject& o) { return o.GetPostcode(); },
     [](TNawObject& o, const std::string& s) { o.SetPostcode(s); }},
    {"straat", false, [](const TNawObject& o) { return o.GetStraat(); },
     [](TNawObject& o, const std::string& s) { o.SetStraat(s); }},
    {"plaats", false, [](const TNawObject& o) { return o.GetPlaats(); },
     [](TNawObject& o, const std::string& s) { o.SetPlaats(s); }},
    {"land", false, [](const TNawObject& o) { return o.GetLand(); },
     [](TNawObject& o, const std::string& s) { o.SetLand(s); }},
    {"telefoon", false, [](const TNawObject& o) { return o.GetTelefoon(); },
     [](TNawObject& o, const std::string& s) { o.SetTelefoon(s); }},
    {"telefoon2", false, [](const TNawObject& o) { return o.GetTelefoon2(); },
     [](TNawObject& o, const std::string& s) { o.SetTelefoon2(s); }},
    {"fax", false, [](const TNawObject& o) { return o.GetFax(); },
     [](TNawObject& o, const std::string& s) { o.SetFax(s); }},
    {"email", false, [](const TNawObject& o) { return o.GetEmail(); },
     [](TNawObject& o, const std::string& s) { o.SetEmail(s); }},
    {"contVoorv", true, [](const TNawObject& o) { return o.GetVoorvoegsel(); },
     [](TNawObject& o, const std::string& s) { o.SetVoorvoegsel(s); }},
    {"contNaam", true, [](const TNawObject& o) { return o.GetName(); },
     [](TNawObject& o, const std::string& s) { o.SetName(s); }},
    {"contPostbus", true, [](const TNawObject& o) { return o.GetPostbus(); },
     [](TNawObject& o, const std::string& s) { o.SetPostbus(s); }},
    {"contPostcode", true, [](const TNawObject& o) { return o.GetPostcode(); },
     [](TNawObject& o, const std::string& s) { o.SetPostcode(s); }},
    {"contStraat", true, [](const TNawObject& o) { return o.GetStraat(); },
     [](TNawObject& o, const std::string& s) { o.SetStraat(s); }},
    {"contPlaats", true, [](const TNawObject& o) { return o.GetPlaats(); },
     [](TNawObject& o, const std::string& s) { o.SetPlaats(s); }},
    {"contTelefoon", true, [](const TNawObject& o) { return o.GetTelefoon(); },
     [](TNawObject& o, const std::string& s) { o.SetTelefoon(s); }},
    {"contTelefoon2", true, [](const TNawObject& o) { return o.GetTelefoon2(); },
     [](TNawObject& o, const std::string& s) { o.SetTelefoon2(s); }},
    {"contMobiel", true, [](const TNawObject& o) { return o.GetMobiel(); },
     [](TNawObject& o, const std::string& s) { o.SetMobiel(s); }},
    {"contEmail", true, [](const TNawObject& o) { return o.GetEmail(); },
     [](TNawObject& o, const std::string& s) { o.SetEmail(s); }},
    {"contFax", true, [](const TNawObject& o) { return o.GetFax(); },
     [](TNawObject& o, const std::string& s) { o.SetFax(s); }},
};

// The object a column of the supplier belongs to.
inline TNawObject& KolomObject(Tproducent& p, const TProducentKolom& k) {
  if (k.contact) return *p.GetContactPersoon();
  return p;
}
inline const TNawObject& KolomObject(const Tproducent& p, const TProducentKolom& k) {
  if (k.contact) return *p.GetContactPersoon();
  return p;
}
