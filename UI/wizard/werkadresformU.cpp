// The work-address step.
#include "UI/wizard/werkadresformU.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "UI/project/projectEditsU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "compon/kolomLengteU.h"

namespace {
// Both tables are indexed by TVeld, so their order must follow the enum. The size VeldCount does
// not catch two swapped entries, and a missing one would be a null pointer.
const char* const kWerkAdresLabels[TwerkAdresForm::VeldCount] = {"Straat",
                                                                 "Postcode",
                                                                 "Plaats",
                                                                 "Land",
                                                                 "Telefoon",
                                                                 "Contactpersoon",
                                                                 "Contactpersoon tel.",
                                                                 "Contactpersoon email",
                                                                 "Omschrijving"};
// The project's column of each field.
const char* const kWerkAdresKolommen[TwerkAdresForm::VeldCount] = {"Project.Straat",
                                                                   "Project.Postcode",
                                                                   "Project.plaats",
                                                                   "Project.land",
                                                                   "Project.telefoon",
                                                                   "Project.contactpersoon",
                                                                   "Project.contactpersoonTel",
                                                                   "Project.contactPersoonEmail",
                                                                   "Project.Omschrijving"};
}  // namespace

TwerkAdresForm::TwerkAdresForm(QWidget* owner) : TNieuwProjectStapForm(owner) {
  setWindowTitle(QStringLiteral("Werkadres"));
  for (int i = 0; i < VeldCount; ++i) {
    labels_[static_cast<size_t>(i)] = new QLabel(QString::fromUtf8(kWerkAdresLabels[i]), Client());
    auto* edit = new QLineEdit(Client());
    // A phone number or an e-mail address is judged whole by its rule.
    if (i == Telefoon || i == ContactTel || i == ContactEmail)
      GeefKolomGrens(edit, {kWerkAdresKolommen[i]});
    else
      GeefKolomLengte(edit, {kWerkAdresKolommen[i]});
    // Lets eventFilter see Enter before the edit does; otherwise the key could reach the default
    // button and close the step.
    edit->installEventFilter(this);
    edits_[static_cast<size_t>(i)] = edit;
  }
  // Phones and the e-mail address are checked where they are typed, by the
  // rules of the other windows; a refused text gives back the last one taken.
  for (TVeld v : {Telefoon, ContactTel, ContactEmail})
    ControleerBijVerlaten(
        edits_[v],
        [v, edit = edits_[v]](const std::string& t) {
          // The length limit is asked of the edit at the time of the check, so this rule holds no
          // column length of its own.
          return v == ContactEmail ? CheckEmailVeld(t, KolomLengte(edit))
                                   : CheckTelefoonVeld(t, KolomLengte(edit));
        },
        [this, v] { return aanvaard_[v]; },
        [this, v] { aanvaard_[v] = FromQString(edits_[v]->text()); });
  btnVulMetKlant = new TZylBitButton(Onderpaneel());
  btnVulMetKlant->SetAction(
      BaseActions()->AddAction("vulMetKlant", "Vul met klant", -1, [this] { VulMetKlant(); }));
  btnVulMetKlant->setToolTip(QStringLiteral("Vul het werkadres met het klantadres"));
  btnVulMetKlant->resize(105, 32);
  // Nine fields of 28 make 252, so the form opens at 520 by 361, of which 49 is the bottom row.
  resize(520, 60 + 28 * VeldCount + 49);
}

// Runs the step modally and copies the edits into g after it has closed. Going back also ends with
// 1, so it fills g just as going on does; a cancel returns early and leaves g as the caller passed
// it.
int TwerkAdresForm::Execute(const std::string& caption, const TKlant* klant,
                            TWerkAdresGegevens& g) {
  BeginStap(caption);
  if (eersteKeer_) {
    // Later runs keep what was typed.
    eersteKeer_ = false;
    klant_ = klant;
    for (QLineEdit* e : edits_)
      e->clear();
    // The accepted texts are emptied together with the edits, so a refused first entry falls back
    // to an empty field.
    aanvaard_ = {};
    LoadSettings();
    LoadBounds();
  }
  btnVulMetKlant->setEnabled(klant_ != nullptr);
  const int result = ShowModal();
  // Comes before the test of the result, so the bounds are kept after a cancel too.
  SaveBounds();
  if (result == 2) return result;
  auto tekst = [this](TVeld v) { return FromQString(edits_[v]->text()); };
  // Starts from a new address, so a part that has no edit on this form cannot survive from an
  // earlier run.
  g.adres = TAdres{};
  g.adres.straat = tekst(Straat);
  g.adres.postcode = tekst(Postcode);
  g.adres.plaats = tekst(Plaats);
  g.adres.land = tekst(Land);
  g.telefoon = tekst(Telefoon);
  g.contactNaam = tekst(Contact);
  g.contactTel = tekst(ContactTel);
  g.contactEmail = tekst(ContactEmail);
  g.omschrijving = tekst(Omschrijving);
  return result;
}

// Fills eight of the nine fields, over what was typed there; Omschrijving keeps its text. The
// customer's phone goes to both Telefoon and ContactTel, and its name becomes the contact person.
void TwerkAdresForm::VulMetKlant() {
  if (klant_ == nullptr) return;
  auto zet = [this](TVeld v, const std::string& tekst) {
    // Listeners on the edit do not react to the fill. aanvaard_ is set by hand below, so a later
    // refused entry falls back to the customer's text.
    const QSignalBlocker stil(edits_[v]);
    edits_[v]->setText(ToQString(tekst));
    aanvaard_[v] = tekst;
  };
  zet(Telefoon, klant_->GetTelefoon());
  zet(Straat, klant_->GetStraat());
  zet(Postcode, klant_->GetPostcode());
  zet(Plaats, klant_->GetPlaats());
  zet(Land, klant_->GetLand());
  zet(Contact, klant_->GetName());
  zet(ContactTel, klant_->GetTelefoon());
  zet(ContactEmail, klant_->GetEmail());
}

// Judges the three checked fields again, since a text filled in from the customer has not been
// through their check. It stops at the first refusal and puts the focus there, in the same way for
// both directions.
bool TwerkAdresForm::MagSluiten(bool volgende) {
  (void)volgende;
  for (TVeld v : {Telefoon, ContactTel, ContactEmail}) {
    const std::string melding = ControleerEdit(edits_[v]);
    if (melding.empty()) continue;
    ShowMessageBeep(melding);
    edits_[v]->setFocus();
    return false;
  }
  return true;
}

bool TwerkAdresForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter moves on like Tab (Shift+Enter back); the key goes no further.
      focusNextPrevChild((key->modifiers() & Qt::ShiftModifier) == 0);
      // Reporting the key as handled keeps it from the edit and so from "Volgende", the default
      // button; Enter walks through the fields and does not end the step.
      return true;
    }
  }
  return TNieuwProjectStapForm::eventFilter(watched, event);
}

void TwerkAdresForm::ArrangeControls() {
  // The base goes first: it gives Client() and Onderpaneel() the sizes used below. Its places for
  // three buttons are replaced by the row of four at the end.
  TNieuwProjectStapForm::ArrangeControls();
  // Design pixels in the font's scale; the captions as wide as the widest.
  const TFontScale& s = DesignScale();
  // 150 is a minimum; one wider caption moves all the edits to the right together, so they stay
  // aligned.
  int kop = s.X(150);
  for (QLabel* label : labels_)
    kop = std::max(kop, label->minimumSizeHint().width());
  for (int i = 0; i < VeldCount; ++i) {
    const int top = s.Y(16 + 28 * i);
    labels_[static_cast<size_t>(i)]->setGeometry(12, top + s.Y(3), kop, s.Y(20));
    // With kop at 150 and a client of 520 the edit starts at 170 and is 334 wide, which leaves 16
    // free at the right.
    edits_[static_cast<size_t>(i)]->setGeometry(kop + 20, top, Client()->width() - kop - 36,
                                                s.Y(24));
  }
  // The four buttons as one row, 5 apart; "Afbreken" 20 further left.
  const int breedte = 4 * 105 + 3 * 5;
  // The row is 435 wide, so in a window of 520 the buttons stand at 42, 152, 262 and 372, after
  // which "Afbreken" shifts to 22. A window too narrow for the row starts it at 2.
  int x = std::max(2, (width() - breedte) / 2);
  for (TZylBitButton* b : {btnAfbreken, btnVulMetKlant, btnVorige, btnVolgende}) {
    b->move(x, (Onderpaneel()->height() - b->height()) / 2);
    x += b->width() + 5;
  }
  btnAfbreken->move(std::max(2, btnAfbreken->x() - 20), btnAfbreken->y());
}
