/*
 * Ties a window's edits to the fields of a name-and-address object. The constructor lets the
 * window make the rows and keeps a list of field and edit pairs; showing, storing and checking
 * walk that list and reach the object through a pair of switches. One function, Regel, decides
 * which fields carry a rule. A window has to call Controleer after construction: it attaches the
 * check, and without it Bewaar takes a phone number or e-mail address as typed.
 */
#include "UI/project/nawEditorU.h"

#include "All/widgets/zylControls.h"
#include "UI/project/projectEditsU.h"
#include "classes/nawObjectU.h"
#include "classes/veldRegels.h"
#include "classes/zylSettingsU.h"
#include "compon/kolomLengteU.h"

namespace {

// The stored text of a field.
std::string Waarde(const TNawObject& o, TNawVeld veld) {
  switch (veld) {
    case TNawVeld::voorvoegsel:
      return o.GetVoorvoegsel();
    case TNawVeld::naam:
      return o.GetName();
    case TNawVeld::straat:
      return o.GetStraat();
    case TNawVeld::postcode:
      return o.GetPostcode();
    case TNawVeld::plaats:
      return o.GetPlaats();
    case TNawVeld::land:
      return o.GetLand();
    case TNawVeld::telefoon:
      return o.GetTelefoon();
    case TNawVeld::telefoon2:
      return o.GetTelefoon2();
    case TNawVeld::mobiel:
      return o.GetMobiel();
    case TNawVeld::fax:
      return o.GetFax();
    case TNawVeld::email:
      return o.GetEmail();
    case TNawVeld::postbus:
      return o.GetPostbus();
    case TNawVeld::postcodePostbus:
      return o.GetPostcodePostbus();
    case TNawVeld::eigen:
      break;
  }
  return "";
}

// Mirrors Waarde case by case. The two must agree on every field: when a text is refused, Bewaar
// reads the old value through Waarde and writes it back through this.
void Zet(TNawObject& o, TNawVeld veld, const std::string& tekst) {
  switch (veld) {
    case TNawVeld::voorvoegsel:
      o.SetVoorvoegsel(tekst);
      break;
    case TNawVeld::naam:
      o.SetName(tekst);
      break;
    case TNawVeld::straat:
      o.SetStraat(tekst);
      break;
    case TNawVeld::postcode:
      o.SetPostcode(tekst);
      break;
    case TNawVeld::plaats:
      o.SetPlaats(tekst);
      break;
    case TNawVeld::land:
      o.SetLand(tekst);
      break;
    case TNawVeld::telefoon:
      o.SetTelefoon(tekst);
      break;
    case TNawVeld::telefoon2:
      o.SetTelefoon2(tekst);
      break;
    case TNawVeld::mobiel:
      o.SetMobiel(tekst);
      break;
    case TNawVeld::fax:
      o.SetFax(tekst);
      break;
    case TNawVeld::email:
      o.SetEmail(tekst);
      break;
    case TNawVeld::postbus:
      o.SetPostbus(tekst);
      break;
    case TNawVeld::postcodePostbus:
      o.SetPostcodePostbus(tekst);
      break;
    case TNawVeld::eigen:
      break;
  }
}

// The field's name in the tables ("postcodePostbus").
const char* VeldNaam(TNawVeld veld) {
  // These texts are parts of column names, not labels: "straat" ends up in "klant.straat" and
  // "Project.klstraat", so another spelling asks for another column.
  switch (veld) {
    case TNawVeld::voorvoegsel:
      return "voorvoegsel";
    case TNawVeld::naam:
      return "naam";
    case TNawVeld::straat:
      return "straat";
    case TNawVeld::postcode:
      return "postcode";
    case TNawVeld::plaats:
      return "plaats";
    case TNawVeld::land:
      return "land";
    case TNawVeld::telefoon:
      return "telefoon";
    case TNawVeld::telefoon2:
      return "telefoon2";
    case TNawVeld::mobiel:
      return "mobiel";
    case TNawVeld::fax:
      return "fax";
    case TNawVeld::email:
      return "email";
    case TNawVeld::postbus:
      return "postbus";
    case TNawVeld::postcodePostbus:
      return "postcodePostbus";
    case TNawVeld::eigen:
      break;
  }
  return "";
}

// The columns a field is stored in; none for the company details.
std::vector<std::string> Kolommen(TNawTabel tabel, TNawVeld veld) {
  const std::string naam = VeldNaam(veld);
  switch (tabel) {
    case TNawTabel::klant:
      return KlantKolommen(naam);
    case TNawTabel::personeel:
      return {"personeel." + naam};
    case TNawTabel::producent:
      return {"producent." + naam};
    case TNawTabel::contactpersoon:
      // The contact person's prefix column is the one shortened name.
      return {veld == TNawVeld::voorvoegsel ? std::string("producent.contVoorv")
                                            : "producent.cont" + naam};
    case TNawTabel::bedrijf:
      break;
  }
  return {};
}

// The field's rule where it is typed; none for a field without one. A phone
// number or an e-mail address is as long as its column keeps: a longer one
// is refused whole (its first part is another number or address).
TTekstCheck Regel(TNawVeld veld, const QLineEdit* edit) {
  // The column length is asked when the check runs, so the constructor may call this before the
  // edit has its limit. The rule holds a bare pointer and must not outlive the edit.
  switch (veld) {
    case TNawVeld::telefoon:
    case TNawVeld::telefoon2:
    case TNawVeld::mobiel:
    case TNawVeld::fax:
      return [edit](const std::string& t) { return CheckTelefoonVeld(t, KolomLengte(edit)); };
    case TNawVeld::email:
      return [edit](const std::string& t) { return CheckEmailVeld(t, KolomLengte(edit)); };
    default:
      return {};
  }
}

}  // namespace

std::vector<std::string> KlantKolommen(const std::string& veld) {
  // Names compare without regard to case: "kl" + "plaats" is "klplaats".
  return {"klant." + veld, "Project.kl" + veld};
}

TNawEditor::TNawEditor(const TMaakRij& maakRij, TNawTabel tabel,
                       std::initializer_list<TNawRij> rijen) {
  for (const TNawRij& rij : rijen) {
    QLineEdit* edit = maakRij(rij.label, rij.naam);
    if (rij.edit != nullptr) *rij.edit = edit;
    // The window has its pointer by now; kept out of edits_, the edit is left alone by Toon and
    // Bewaar.
    if (rij.veld == TNawVeld::eigen) continue;
    // Recorded before the columns are looked up, so the company details, which have none, are
    // still shown and stored.
    edits_.push_back({rij.veld, edit});
    const std::vector<std::string> kolommen = Kolommen(tabel, rij.veld);
    if (kolommen.empty()) continue;
    // A checked edit has to accept a text that is too long, or its rule could not refuse it whole.
    if (Regel(rij.veld, edit))
      GeefKolomGrens(edit, kolommen);
    else
      GeefKolomLengte(edit, kolommen);
  }
}

QLineEdit* TNawEditor::Edit(TNawVeld veld) const {
  for (const TVeldEdit& v : edits_)
    if (v.veld == veld) return v.edit;
  return nullptr;
}

void TNawEditor::Toon(const TNawObject* object) const {
  for (const TVeldEdit& v : edits_)
    SetEditTextSilently(v.edit, object != nullptr ? Waarde(*object, v.veld) : std::string());
}

void TNawEditor::Bewaar(TNawObject& object) const {
  for (const TVeldEdit& v : edits_) {
    // With a number stored and a refused one typed, this answers the stored one, so Zet puts back
    // what was there. The same goes for a checked field the user is still typing in.
    const std::string tekst = Regel(v.veld, v.edit)
                                  ? GecontroleerdeTekst(v.edit, Waarde(object, v.veld))
                                  : FromQString(v.edit->text());
    Zet(object, v.veld, tekst);
  }
}

// Call it once per editor: each call gives the edits another check and another connection. huidig
// is asked anew at each check, so it may answer another object over time and must stay callable as
// long as the edits live.
void TNawEditor::Controleer(std::function<const TNawObject*()> huidig,
                            std::function<void(QLineEdit*)> gewijzigd) const {
  for (const TVeldEdit& v : edits_) {
    TTekstCheck regel = Regel(v.veld, v.edit);
    if (!regel) continue;
    // Copied, since the callbacks outlive this loop and must not refer to an entry of edits_,
    // which goes when the editor is assigned anew.
    const TNawVeld veld = v.veld;
    QLineEdit* edit = v.edit;
    ControleerBijVerlaten(
        edit, std::move(regel),
        [huidig, veld] {
          const TNawObject* o = huidig();
          return o != nullptr ? Waarde(*o, veld) : std::string();
        },
        [gewijzigd, edit] {
          // ControleerBijVerlaten calls its store without testing it, hence this wrapper. It also
          // runs when the text equals the stored value.
          if (gewijzigd) gewijzigd(edit);
        });
  }
}

void TNawEditor::Hoofdletters(QLineEdit* edit) const {
  // Edit answers nullptr for a field the window lacks, so a null edit would match a missing
  // postcode below.
  if (edit == nullptr) return;
  if (edit == Edit(TNawVeld::postcode) || edit == Edit(TNawVeld::postcodePostbus))
    HoofdlettersVolgensInstelling(edit, settingsoffset::PostcodeHoofdletters);
  else if (edit == Edit(TNawVeld::plaats))
    HoofdlettersVolgensInstelling(edit, settingsoffset::PlaatsHoofdletters);
}
