// The dialog of the company's own details.
#include "UI/settings/licentieHouderFormU.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/zylSessionU.h"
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

struct TVeldKop {
  const char* key;   // in userData.ini
  const char* kop;   // the caption
  const char* edit;  // the edit's object name
};

// The fields by group.
const TVeldKop kAdres[] = {{"voorVoegsel", "Voorvoegsel", "edVoorvoegsel"},
                           {"naam", "Naam", "edNaam"},
                           {"straat", "Straat", "edStraat"},
                           {"postbus", "Postbus", "edPostbus"},
                           {"postcode", "Postcode", "edPostcode"},
                           {"plaats", "Plaats", "edPlaats"}};
const TVeldKop kContact[] = {{"telefoon", "Telefoon", "edTelefoon"},
                             {"mobiel", "Mobiel", "edMobiel"},
                             {"fax", "Fax", "edFax"},
                             {"email", "E-mail", "edEmail"}};
const TVeldKop kNummers[] = {{"BTWNummer", "BTW-nummer", "edBtwnummer"},
                             {"KvKNummer", "KvK-nummer", "edKvkNummer"},
                             {"RekeningNummer", "Rekeningnummer (IBAN)", "edRekeningnummer"},
                             {"G_Rekening", "G-rekening", "edGRekening"}};

}  // namespace

TLicentieHouderForm::TLicentieHouderForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), lblUitleg_(new QLabel(TopPanel())) {
  setWindowTitle(QStringLiteral("Bedrijfsgegevens"));
  lblUitleg_->setObjectName(QStringLiteral("lblUitleg"));
  lblUitleg_->setTextFormat(Qt::PlainText);
  lblUitleg_->setWordWrap(true);
  lblUitleg_->setText(QString::fromUtf8(kUitleg));
  auto groep = [this](const char* titel, const auto& velden) {
    auto* box = new QGroupBox(QString::fromUtf8(titel), TopPanel());
    auto* form = new QFormLayout(box);
    for (const TVeldKop& v : velden) {
      auto* edit = MaakProjectEdit(box, v.edit);
      edit->setMinimumWidth(220);
      form->addRow(QString::fromUtf8(v.kop), edit);
      velden_[UpperCaseText(v.key)] = edit;
    }
    return box;
  };
  auto* grid = new QGridLayout();
  grid->addWidget(groep("Adres", kAdres), 0, 0, 2, 1);
  grid->addWidget(groep("Telefoon en e-mail", kContact), 0, 1);
  grid->addWidget(groep("Nummers", kNummers), 1, 1);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblUitleg_);
  layout->addLayout(grid);
  layout->addStretch();
  OkButton()->SetDefault(true);
  Guarded::connect(Veld("postcode"), &QLineEdit::textEdited, this, [this] {
    HoofdlettersVolgensInstelling(Veld("postcode"), settingsoffset::PostcodeHoofdletters);
  });
  Guarded::connect(Veld("plaats"), &QLineEdit::textEdited, this, [this] {
    HoofdlettersVolgensInstelling(Veld("plaats"), settingsoffset::PlaatsHoofdletters);
  });
  SetDesign(720, 360, 46);
}

QLineEdit* TLicentieHouderForm::Veld(const std::string& key) const {
  const auto it = velden_.find(UpperCaseText(key));
  ZYL_ASSERT(it != velden_.end(), "geen veld " + key + " in de bedrijfsgegevens");
  return it->second;
}

int TLicentieHouderForm::ExecuteBedrijfsgegevens(bool eersteGebruik) {
  if (eersteGebruik) {
    CancelAction()->setText(QStringLiteral("Later"));
    lblUitleg_->setText(QString::fromUtf8(kUitleg) + QLatin1Char('\n') + QString::fromUtf8(kLater));
  }
  return ShowModal();
}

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
  for (const auto& [key, tekst] : ZylSession().GetLicentieHouder().Velden())
    SetEditTextSilently(Veld(key), tekst);
}

void TLicentieHouderForm::LeesIn(TLicentieHouder& h) const {
  for (const auto& veld : h.Velden())
    h.SetVeld(veld.first, TrimText(FromQString(Veld(veld.first)->text())));
}

void TLicentieHouderForm::actOkExecute() {
  TZylSession& sessie = ZylSession();
  TLicentieHouder& houder = sessie.GetLicentieHouder();
  TLicentieHouder nieuw;
  nieuw.Assign(&houder);
  LeesIn(nieuw);
  const TBedrijfsgegevensFout fout = ControleerBedrijfsgegevens(nieuw);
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
    auto terug = platform::OnFailure([&] { houder.Assign(&oud); });
    houder.Assign(&nieuw);
    sessie.SaveLicentieHouder();
  } catch (const EZylException&) {
    return;
  }
  SetModalResult(mrOk);
}
