// The name-and-address editor that the windows of customers, suppliers,
// their contact persons, staff and a project's customer share: one edit per
// field of a name-address object, made through the window's own row maker
// (its layout, labels, object names and event hooks) in the window's order,
// which is the tab order. It shows an object's texts, stores the edits back
// with the field rules of classes/veldRegels (phone numbers and the e-mail
// address checked where they are typed, a refused text never stored) and
// puts postcodes and places in capitals when the settings say so.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TNawObject;

// The fields of a name-address object; eigen: a row of the window's own
// between them (a customer code, a VAT number), made in its place and left
// to the window.
enum class TNawVeld {
  voorvoegsel,
  naam,
  straat,
  postcode,
  plaats,
  land,
  telefoon,
  telefoon2,
  mobiel,
  fax,
  email,
  postbus,
  postcodePostbus,
  eigen
};

// Where the window's object is stored, which gives each edit its column's
// length (compon/kolomLengteU): a customer in "klant" and in each project's
// copy of it, staff in "personeel", a supplier in "producent" and its
// contact person in that row's "cont" columns; the company details in an
// ini file, without columns.
enum class TNawTabel { klant, personeel, producent, contactpersoon, bedrijf };

// The columns of a customer's own field (not one of TNawVeld: "code",
// "btwnr", "fktStraat"): "klant.<veld>" and the project's copy
// "Project.kl<veld>".
std::vector<std::string> KlantKolommen(const std::string& veld);

// One row: the field, its label and its edit's object name; the edit is
// handed to *edit when given (the window's own member for it).
struct TNawRij {
  TNawVeld veld;
  const char* label;
  const char* naam;
  QLineEdit** edit = nullptr;
};

class TNawEditor {
 public:
  // Makes the row of a label and an object name and answers its edit.
  using TMaakRij = std::function<QLineEdit*(const char* label, const char* naam)>;

  TNawEditor() = default;
  // Makes the rows in order through maakRij; each field's edit takes what
  // its column in the table holds.
  TNawEditor(const TMaakRij& maakRij, TNawTabel tabel, std::initializer_list<TNawRij> rijen);

  // The field's edit; nullptr when the window shows no such field.
  QLineEdit* Edit(TNawVeld veld) const;
  // The object's texts into the edits without change notices; every edit
  // empty for none.
  void Toon(const TNawObject* object) const;
  // The edits' texts into the object; a phone number or e-mail address that
  // its rule refuses keeps the stored value.
  void Bewaar(TNawObject& object) const;
  // The phone numbers and the e-mail address checked when the user leaves
  // them, against the stored value of the object huidig answers (none: an
  // empty text); gewijzigd (when given) runs with the edit once a text was
  // taken.
  void Controleer(std::function<const TNawObject*()> huidig,
                  std::function<void(QLineEdit*)> gewijzigd = {}) const;
  // The postcodes in capitals, and the place, while the settings ask for
  // it; nothing for another edit.
  void Hoofdletters(QLineEdit* edit) const;

 private:
  struct TVeldEdit {
    TNawVeld veld;
    QLineEdit* edit;
  };
  std::vector<TVeldEdit> edits_;
};
