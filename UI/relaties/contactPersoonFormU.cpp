// The contact-person dialog.
#include "UI/relaties/contactPersoonFormU.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "All/widgets/zylControls.h"
#include "All/zylFormat.h"
#include "UI/project/projectEditsU.h"
#include "classes/producentU.h"
#include "classes/veldRegels.h"
#include "compon/guardedU.h"

// Edits one contact person in place, in a modal dialog of text fields with a menu and three
// buttons. Execute keeps a pointer to the caller's person, fills the fields through naw_ and
// waits. Leaving runs through done, which writes the fields back into that same person and then
// passes on the result: 1 from Sluit, 2 from Afbreken.
TContactPersoonForm::TContactPersoonForm(QWidget* owner)
    : TZylBaseForm(owner), menu(new QMenuBar(this)) {
  auto* veld = new QWidget(this);
  auto* g = new QGridLayout(veld);
  int r = 0;
  // Label and edit share row r, which moves on only after the second addWidget. The order of the
  // calls is also the order in edits_, and so the path that Enter takes through the fields.
  auto rij = [&](const char* caption, const char* name) {
    QLineEdit* edit = MaakProjectEdit(veld, name);
    g->addWidget(new QLabel(QString::fromUtf8(caption), veld), r, 0);
    g->addWidget(edit, r++, 1);
    edit->installEventFilter(this);
    edits_.push_back(edit);
    return edit;
  };
  naw_ = TNawEditor(rij, TNawTabel::contactpersoon,
                    {{TNawVeld::voorvoegsel, "Voorvoegsel", "edVoorvoegsel", &edVoorvoegsel},
                     {TNawVeld::naam, "Naam", "edNaam", &edNaam},
                     {TNawVeld::straat, "Straat", "edStraat", &edStraat},
                     {TNawVeld::postcode, "Postcode", "edPostcode", &edPostcode},
                     {TNawVeld::plaats, "Woonplaats", "edPlaats", &edPlaats},
                     {TNawVeld::telefoon, "Telefoon", "edTelefoon", &edTelefoon},
                     {TNawVeld::telefoon2, "Telefoon (2)", "edTelefoon2", &edTelefoon2},
                     {TNawVeld::mobiel, "Mobiel", "edMobiel", &edMobiel},
                     {TNawVeld::fax, "Fax", "edFax", &edFax},
                     {TNawVeld::email, "E-mail", "edEmail", &edEmail},
                     {TNawVeld::postbus, "Postbus", "edPostbus", &edPostbus}});
  // Phones and the e-mail address are checked where they are typed.
  naw_.Controleer([this] { return persoon_; });
  TActionList* a = BaseActions();
  Sluit = a->AddAction("Sluit", "Sluit", -1, [this] { SetModalResult(1); });
  Afbreken = a->AddAction("Afbreken", "Afbreken", -1, [this] { SetModalResult(2); });
  // The blanks go into the person at once. Afbreken afterwards does not bring the old values back,
  // because done stores the fields for that result too.
  Wis = a->AddAction("Wis", "Wis", -1, [this] {
    for (QLineEdit* e : edits_)
      e->clear();
    StoreEdits();
  });
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(Wis);
  bestand->addAction(Afbreken);
  QAction* opslaan = bestand->addAction(QStringLiteral("Opslaan"));
  // Opslaan has no code of its own: it triggers Sluit and so ends with result 1.
  Guarded::connect(opslaan, &QAction::triggered, Sluit, &QAction::trigger);
  auto* knoppen = new QWidget(this);
  auto* rijKnoppen = new QHBoxLayout(knoppen);
  for (QAction* x : {Wis, Afbreken, Sluit}) {
    auto* b = new TZylBitButton(knoppen);
    b->SetAction(x);
    b->setMinimumSize(90, 28);
    rijKnoppen->addWidget(b);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  layout->addWidget(veld);
  layout->addWidget(knoppen);
  resize(380, 420);
}

int TContactPersoonForm::Execute(TContactPersoon& persoon) {
  ZYL_ASSERT(persoon.GetProducent() != nullptr, "contactpersoon zonder fabrikant");
  // Set before the fields are shown, since the checks, Wis and done all reach the person through
  // this pointer.
  persoon_ = &persoon;
  setWindowTitle(
      ToQString(Format("Contactpersoon bij fabrikant %s", persoon.GetProducent()->GetName())));
  LoadSettings();
  LoadBounds();
  naw_.Toon(&persoon);
  const int result = ShowModal();
  SaveBounds();
  return result;
}

void TContactPersoonForm::StoreEdits() {
  if (persoon_ == nullptr) return;
  naw_.Bewaar(*persoon_);
}

void TContactPersoonForm::done(int result) {
  // Unfinished input keeps the dialog open, and nothing has been stored at that point.
  if (!InvoerAfgerond(this)) return;
  StoreEdits();
  TZylBaseForm::done(result);
}

bool TContactPersoonForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const auto it = std::find(edits_.begin(), edits_.end(), watched);
    if (it != edits_.end() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      const int n = static_cast<int>(edits_.size());
      const int i = static_cast<int>(it - edits_.begin());
      // Shift+Enter goes back by stepping n - 1 forward, which keeps the sum from going negative.
      // With 11 edits, index 0 gives (0 + 10) % 11 = 10, the last one; plain Enter on index 10
      // gives 0.
      const int stap = (key->modifiers() & Qt::ShiftModifier) != 0 ? n - 1 : 1;
      edits_[static_cast<size_t>((i + stap) % n)]->setFocus();
      return true;
    }
  }
  return TZylBaseForm::eventFilter(watched, event);
}
