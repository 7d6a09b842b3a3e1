// The dialog of the company's own details.
#include "UI/settings/licentieHouderFormU.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/project/projectEditsU.h"
#include "UI/settings/core/bedrijfsgegevensU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/zylSettingsU.h"
#include "compon/guardedU.h"
#include "platform/scopeGuard.h"

namespace {

const char* const kUitleg =
    "Deze gegevens staan als afzender op uw offertes, werkbonnen, facturen en brieven. "
    "Naam, straat, postcode en plaats zijn nodig.";
const char* const kLater =
    "U kunt ze ook later invullen of wijzigen: kies in het hoofdscherm 'Extra' en dan "
    "'Bedrijfsgegevens'.";

// One row of a group: the caption and object name go to the row maker, the key to velden_, where
// its upper-cased form leads back to the edit.
struct TVeldKop {
  const char* key;   // in userData.ini
  const char* kop;   // the caption
  const char* edit;  // the edit's object name
};

// The key in userData.ini of each field of the name-address editor.
const std::pair<TNawVeld, const char*> kNawKeys[] = {{TNawVeld::voorvoegsel, "voorVoegsel"},
                                                     {TNawVeld::naam, "naam"},
                                                     {TNawVeld::straat, "straat"},
                                                     {TNawVeld::postbus, "postbus"},
                                                     {TNawVeld::postcode, "postcode"},
                                                     {TNawVeld::plaats, "plaats"},
                                                     {TNawVeld::telefoon, "telefoon"},
                                                     {TNawVeld::mobiel, "mobiel"},
                                                     {TNawVeld::fax, "fax"},
                                                     {TNawVeld::email, "email"}};

// The fields by group.
const TVeldKop kNummers[] = {{"BTWNummer", "BTW-nummer", "edBtwnummer"},
                             {"KvKNummer", "KvK-nummer", "edKvkNummer"},
                             {"RekeningNummer", "Rekeningnummer (IBAN)", "edRekeningnummer"},
                             {"G_Rekening", "G-rekening", "edGRekening"}};

}  // namespace

// Builds the three groups of edits and enters each edit in velden_, the map from upper-cased key
// to edit that Veld, Vul and LeesIn work through. A field added to an editor without a row in
// kNawKeys would show on screen but be neither filled nor read.
TLicentieHouderForm::TLicentieHouderForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), lblUitleg_(new QLabel(TopPanel())) {
  setWindowTitle(QStringLiteral("Bedrijfsgegevens"));
  lblUitleg_->setObjectName(QStringLiteral("lblUitleg"));
  // As plain text, the newline that ExecuteBedrijfsgegevens puts between its two texts shows as a
  // line break.
  lblUitleg_->setTextFormat(Qt::PlainText);
  lblUitleg_->setWordWrap(true);
  lblUitleg_->setText(QString::fromUtf8(kUitleg));
  // A group box whose rows come through the row maker it is handed.
  auto groep = [this](const char* titel, const std::function<void(TNawEditor::TMaakRij)>& vul) {
    auto* box = new QGroupBox(QString::fromUtf8(titel), TopPanel());
    auto* form = new QFormLayout(box);
    // The row maker is used while vul runs; it hands back the edit it made, so the caller can keep
    // hold of it.
    vul([box, form](const char* kop, const char* naam) {
      auto* edit = MaakProjectEdit(box, naam);
      edit->setMinimumWidth(220);
      form->addRow(QString::fromUtf8(kop), edit);
      return edit;
    });
    return box;
  };
  auto* adres = groep("Adres", [this](const TNawEditor::TMaakRij& rij) {
    adres_ = TNawEditor(rij, TNawTabel::bedrijf,
                        {{TNawVeld::voorvoegsel, "Voorvoegsel", "edVoorvoegsel"},
                         {TNawVeld::naam, "Naam", "edNaam"},
                         {TNawVeld::straat, "Straat", "edStraat"},
                         {TNawVeld::postbus, "Postbus", "edPostbus"},
                         {TNawVeld::postcode, "Postcode", "edPostcode"},
                         {TNawVeld::plaats, "Plaats", "edPlaats"}});
  });
  auto* contact = groep("Telefoon en e-mail", [this](const TNawEditor::TMaakRij& rij) {
    contact_ = TNawEditor(rij, TNawTabel::bedrijf,
                          {{TNawVeld::telefoon, "Telefoon", "edTelefoon"},
                           {TNawVeld::mobiel, "Mobiel", "edMobiel"},
                           {TNawVeld::fax, "Fax", "edFax"},
                           {TNawVeld::email, "E-mail", "edEmail"}});
  });
  auto* nummers = groep("Nummers", [this](const TNawEditor::TMaakRij& rij) {
    // These edits belong to no name-address editor and enter the map straight away: "BTWNummer" is
    // stored as "BTWNUMMER".
    for (const TVeldKop& v : kNummers)
      velden_[UpperCaseText(v.key)] = rij(v.kop, v.edit);
  });
  // Needs both editors built. A field that the address editor doesn't hold gives null there and is
  // taken from the contact editor: "straat" comes from adres_, "telefoon" from contact_.
  for (const auto& [veld, key] : kNawKeys) {
    QLineEdit* edit = adres_.Edit(veld) != nullptr ? adres_.Edit(veld) : contact_.Edit(veld);
    velden_[UpperCaseText(key)] = edit;
  }
  auto* grid = new QGridLayout();
  grid->addWidget(adres, 0, 0, 2, 1);
  grid->addWidget(contact, 0, 1);
  grid->addWidget(nummers, 1, 1);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblUitleg_);
  layout->addLayout(grid);
  layout->addStretch();
  OkButton()->SetDefault(true);
  // textEdited reports typing but not setText, so filling the edits from code doesn't start this
  // handler.
  for (QLineEdit* e : {Veld("postcode"), Veld("plaats")})
    Guarded::connect(e, &QLineEdit::textEdited, this, [this, e] { adres_.Hoofdletters(e); });
  SetDesign(720, 360, 46);
}

// Finds an edit whatever the case of the key: "naam" and "Naam" both look up "NAAM". A key without
// an edit trips the assertion, so each key that Velden() yields must have its entry in velden_.
QLineEdit* TLicentieHouderForm::Veld(const std::string& key) const {
  const auto it = velden_.find(UpperCaseText(key));
  ZYL_ASSERT(it != velden_.end(), "geen veld " + key + " in de bedrijfsgegevens");
  return it->second;
}

int TLicentieHouderForm::ExecuteBedrijfsgegevens(bool eersteGebruik) {
  if (eersteGebruik) {
    CancelAction()->setText(QStringLiteral("Later"));
    // Set anew from both texts rather than added to the label, so a repeated call doesn't double
    // the second text.
    lblUitleg_->setText(QString::fromUtf8(kUitleg) + QLatin1Char('\n') + QString::fromUtf8(kLater));
  }
  return ShowModal();
}

// The fill comes before the base class shows the window. It happens once per form: hiding and
// showing it again keeps what the user typed.
void TLicentieHouderForm::setVisible(bool visible) {
  // Opened by name or through ExecuteBedrijfsgegevens: the session's details.
  if (visible && !gevuld_) Vul();
  TZylbaseDialogCancelOkForm::setVisible(visible);
}

void TLicentieHouderForm::Initialise() {
  TZylbaseDialogCancelOkForm::Initialise();
  Veld("naam")->setFocus();
}

void TLicentieHouderForm::Vul() {
  gevuld_ = true;
  for (const auto& [key, tekst] : ProgramSession().GetLicentieHouder().Velden())
    SetEditTextSilently(Veld(key), tekst);
}

// The way back from Vul: the keys that h lists decide which edits are read. Outer blanks go, so "
// Jansen " becomes "Jansen" and an edit with just spaces gives an empty text.
void TLicentieHouderForm::LeesIn(TLicentieHouder& h) const {
  for (const auto& veld : h.Velden())
    h.SetVeld(veld.first, TrimText(FromQString(Veld(veld.first)->text())));
}

// Checks and saves the input in steps, working on a copy so that refused input never reaches the
// session. The modal result is set at the very end; each earlier return leaves the dialog open.
void TLicentieHouderForm::actOkExecute() {
  TProgramSession& sessie = ProgramSession();
  TLicentieHouder& houder = sessie.GetLicentieHouder();
  TLicentieHouder nieuw;
  // Starting from the session's details carries over whatever LeesIn doesn't overwrite.
  nieuw.Assign(&houder);
  LeesIn(nieuw);
  const TBedrijfsgegevensFout fout = ControleerBedrijfsgegevens(nieuw);
  // An empty melding means the input passed. Otherwise veld must be a key that Veld knows:
  // "postcode" puts the user in edPostcode with its text selected, ready to be typed over.
  if (!fout.melding.empty()) {
    ShowMessageBeep(fout.melding);
    Veld(fout.veld)->setFocus();
    Veld(fout.veld)->selectAll();
    return;
  }
  // The session's details change only with the file: a save that fails has
  // shown why and leaves both as they were, the dialog open with the input.
  TLicentieHouder oud;
  oud.Assign(&houder);
  try {
    // Set before the assignment, so a failure halfway through that is undone too. It lives inside
    // the try block, so the old details are back before the handler below runs.
    auto terug = platform::OnFailure([&] { houder.Assign(&oud); });
    houder.Assign(&nieuw);
    // Takes no details as argument, which is why the new ones are put in the session first.
    sessie.SaveLicentieHouder();
  } catch (const EZylException&) {
    return;
  }
  SetModalResult(mrOk);
}
