// The invoice-address dialog.
#include "UI/relaties/editFactuurAdresFormU.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "UI/project/nawEditorU.h"
#include "UI/project/projectEditsU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/zylSettingsU.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

namespace {

// The first letter as a capital, the rest as typed.
void EersteHoofdletter(QLineEdit* edit) {
  // setText moves the cursor to the end, so its position is put back: "jan" with the cursor after
  // the j becomes "Jan" with the cursor still there. One letter replaces one letter, so the
  // position stays valid. setText does not emit textEdited, so the handler that calls this is not
  // started again.
  const QString t = edit->text();
  if (t.isEmpty() || !t.at(0).isLower()) return;
  const int pos = edit->cursorPosition();
  edit->setText(t.at(0).toUpper() + t.mid(1));
  edit->setCursorPosition(pos);
}

}  // namespace

// Builds eight rows, limits each edit to the length of its customer column and hooks up the
// capitals that are applied during typing. Execute later fills these edits and reads them back.
TeditFactuurAdresForm::TeditFactuurAdresForm(QWidget* owner) : TZylbaseDialogCancelOkForm(owner) {
  setWindowTitle(QStringLiteral("Bewerk factuuradres"));
  auto* g = new QGridLayout(TopPanel());
  int r = 0;
  // edits_ follows the order of these calls, and eventFilter walks it on Enter. Moving a row
  // therefore also moves its place in the Enter order.
  auto rij = [&](const char* caption, const char* name) {
    QLineEdit* edit = MaakProjectEdit(TopPanel(), name);
    g->addWidget(new QLabel(QString::fromUtf8(caption), TopPanel()), r, 0);
    g->addWidget(edit, r++, 1);
    edit->installEventFilter(this);
    edits_.push_back(edit);
    return edit;
  };
  edVoorvoegsel = rij("Voorvoegsel", "edVoorvoegsel");
  edNaam = rij("Naam", "edNaam");
  edStraat = rij("Straat", "edStraat");
  edPostbus = rij("Postbus", "edPostbus");
  edPostcode = rij("Postcode", "edPostcode");
  edPlaats = rij("Plaats", "edPlaats");
  edLand = rij("Land", "edLand");
  edPostcodePostbus = rij("Postcode postbus", "edPostcodePostbus");
  // The customer's invoice address, as long as its columns keep.
  for (const auto& [edit, kolom] : {std::pair{edVoorvoegsel, "FktVoorvoegsel"},
                                    {edNaam, "FktNaam"},
                                    {edStraat, "fktStraat"},
                                    {edPostbus, "fktPostbus"},
                                    {edPostcode, "fktPostcode"},
                                    {edPlaats, "fktPlaats"},
                                    {edLand, "fktLand"},
                                    {edPostcodePostbus, "fktPostcodePostbus"}})
    GeefKolomLengte(edit, KlantKolommen(kolom));
  // textEdited reports only what the user types, so an address loaded by Execute keeps its own
  // capitals until someone edits it. The place gets a further handler below that looks at a
  // setting.
  for (QLineEdit* e : {edNaam, edStraat, edPlaats, edLand})
    Guarded::connect(e, &QLineEdit::textEdited, this, [e] { EersteHoofdletter(e); });
  Guarded::connect(edPostcode, &QLineEdit::textEdited, this,
                   [this] { ChangeCaseKeepingCursor(edPostcode); });
  // This postcode follows the PostcodeHoofdletters setting, whereas edPostcode has its case
  // changed without asking for a setting.
  Guarded::connect(edPostcodePostbus, &QLineEdit::textEdited, this, [this] {
    HoofdlettersVolgensInstelling(edPostcodePostbus, settingsoffset::PostcodeHoofdletters);
  });
  Guarded::connect(edPlaats, &QLineEdit::textEdited, this, [this] {
    HoofdlettersVolgensInstelling(edPlaats, settingsoffset::PlaatsHoofdletters);
  });
  SetDesign(380, 260, 46);
}

int TeditFactuurAdresForm::Execute(TAdres& adres, std::string& voorvoegsel, std::string& naam) {
  LoadSettings();
  LoadBounds();
  SetEditTextSilently(edVoorvoegsel, voorvoegsel);
  SetEditTextSilently(edNaam, naam);
  SetEditTextSilently(edStraat, adres.straat);
  SetEditTextSilently(edPostbus, adres.postbus);
  SetEditTextSilently(edPostcode, adres.postcode);
  SetEditTextSilently(edPlaats, adres.plaats);
  SetEditTextSilently(edLand, adres.land);
  SetEditTextSilently(edPostcodePostbus, adres.postcodePostbus);
  const int result = ShowModal();
  SaveBounds();
  // With another result the caller's address, prefix and name stay as they were, since nothing is
  // written to them earlier.
  if (IsOkOrYes(result)) {
    voorvoegsel = FromQString(edVoorvoegsel->text());
    naam = FromQString(edNaam->text());
    adres.straat = FromQString(edStraat->text());
    adres.postbus = FromQString(edPostbus->text());
    // The postcode is put in capitals once more here, which also covers one that was loaded in
    // small letters and never edited. The postcode of the PO box goes back as it stands in its
    // field.
    adres.postcode = FromQString(edPostcode->text().toUpper());
    adres.plaats = FromQString(edPlaats->text());
    adres.land = FromQString(edLand->text());
    adres.postcodePostbus = FromQString(edPostcodePostbus->text());
  }
  return result;
}

std::vector<std::string> TeditFactuurAdresForm::OntbrekendeVelden() const {
  std::vector<std::string> regels;
  // Spaces alone count as blank: a name of two spaces gives "Het veld 'Naam' mag niet leeg zijn."
  // The street is required even when a PO box is filled in.
  const std::pair<QLineEdit*, const char*> verplicht[] = {
      {edNaam, "Naam"}, {edStraat, "Straat"}, {edPlaats, "Plaats"}};
  for (const auto& [edit, veld] : verplicht)
    if (edit->text().trimmed().isEmpty())
      regels.push_back(std::string("Het veld '") + veld + "' mag niet leeg zijn.");
  return regels;
}

void TeditFactuurAdresForm::actOkExecute() {
  const std::vector<std::string> regels = OntbrekendeVelden();
  if (!regels.empty()) {
    WarningDlgLines("Er ontbreken gegevens: ", regels);
    // Returning before the base's OK leaves the dialog open with the typed text, so Execute copies
    // nothing back yet.
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

bool TeditFactuurAdresForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const auto it = std::find(edits_.begin(), edits_.end(), watched);
      if (it != edits_.end()) {
        const size_t i = static_cast<size_t>(it - edits_.begin());
        // After the last of the eight edits the first follows: (7 + 1) % 8 = 0. Shift is not
        // looked at, so Enter only goes forward here. Returning true stops the key before the edit
        // or the dialog can act on it.
        edits_[(i + 1) % edits_.size()]->setFocus();
        return true;
      }
    }
  }
  return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
}
