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

TContactPersoonForm::TContactPersoonForm(QWidget* owner)
    : TZylBaseForm(owner), menu(new QMenuBar(this)) {
  auto* veld = new QWidget(this);
  auto* g = new QGridLayout(veld);
  int r = 0;
  auto rij = [&](const char* caption, const char* name) {
    QLineEdit* edit = MaakProjectEdit(veld, name);
    g->addWidget(new QLabel(QString::fromUtf8(caption), veld), r, 0);
    g->addWidget(edit, r++, 1);
    edit->installEventFilter(this);
    edits_.push_back(edit);
    return edit;
  };
  edVoorvoegsel = rij("Voorvoegsel", "edVoorvoegsel");
  edNaam = rij("Naam", "edNaam");
  edStraat = rij("Straat", "edStraat");
  edPostcode = rij("Postcode", "edPostcode");
  edPlaats = rij("Woonplaats", "edPlaats");
  edTelefoon = rij("Telefoon", "edTelefoon");
  edTelefoon2 = rij("Telefoon (2)", "edTelefoon2");
  edMobiel = rij("Mobiel", "edMobiel");
  edFax = rij("Fax", "edFax");
  edEmail = rij("E-mail", "edEmail");
  edPostbus = rij("Postbus", "edPostbus");
  // Phones and the e-mail address are checked where they are typed.
  const auto controleer = [this](QLineEdit* e, TTekstCheck check,
                                 std::function<std::string(const TContactPersoon&)> waarde) {
    ControleerBijVerlaten(
        e, std::move(check),
        [this, waarde] { return persoon_ ? waarde(*persoon_) : std::string(); }, [] {});
  };
  controleer(edTelefoon, CheckTelefoonVeld,
             [](const TContactPersoon& p) { return p.GetTelefoon(); });
  controleer(edTelefoon2, CheckTelefoonVeld,
             [](const TContactPersoon& p) { return p.GetTelefoon2(); });
  controleer(edMobiel, CheckTelefoonVeld, [](const TContactPersoon& p) { return p.GetMobiel(); });
  controleer(edFax, CheckTelefoonVeld, [](const TContactPersoon& p) { return p.GetFax(); });
  controleer(edEmail, CheckEmailVeld, [](const TContactPersoon& p) { return p.GetEmail(); });
  TActionList* a = BaseActions();
  Sluit = a->AddAction("Sluit", "Sluit", -1, [this] { SetModalResult(1); });
  Afbreken = a->AddAction("Afbreken", "Afbreken", -1, [this] { SetModalResult(2); });
  Wis = a->AddAction("Wis", "Wis", -1, [this] {
    for (QLineEdit* e : edits_)
      e->clear();
    StoreEdits();
  });
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(Wis);
  bestand->addAction(Afbreken);
  QAction* opslaan = bestand->addAction(QStringLiteral("Opslaan"));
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
  persoon_ = &persoon;
  setWindowTitle(
      ToQString(Format("Contactpersoon bij fabrikant %s", persoon.GetProducent()->GetName())));
  LoadSettings();
  LoadBounds();
  const std::pair<QLineEdit*, std::string> velden[] = {{edVoorvoegsel, persoon.GetVoorvoegsel()},
                                                       {edNaam, persoon.GetName()},
                                                       {edStraat, persoon.GetStraat()},
                                                       {edPostcode, persoon.GetPostcode()},
                                                       {edPlaats, persoon.GetPlaats()},
                                                       {edTelefoon, persoon.GetTelefoon()},
                                                       {edTelefoon2, persoon.GetTelefoon2()},
                                                       {edMobiel, persoon.GetMobiel()},
                                                       {edFax, persoon.GetFax()},
                                                       {edEmail, persoon.GetEmail()},
                                                       {edPostbus, persoon.GetPostbus()}};
  for (const auto& [edit, tekst] : velden)
    SetEditTextSilently(edit, tekst);
  const int result = ShowModal();
  SaveBounds();
  return result;
}

void TContactPersoonForm::StoreEdits() {
  if (persoon_ == nullptr) return;
  auto tekst = [](QLineEdit* e) { return FromQString(e->text()); };
  persoon_->SetVoorvoegsel(tekst(edVoorvoegsel));
  persoon_->SetName(tekst(edNaam));
  persoon_->SetStraat(tekst(edStraat));
  persoon_->SetPostcode(tekst(edPostcode));
  persoon_->SetPlaats(tekst(edPlaats));
  persoon_->SetTelefoon(GecontroleerdeTekst(edTelefoon, persoon_->GetTelefoon()));
  persoon_->SetTelefoon2(GecontroleerdeTekst(edTelefoon2, persoon_->GetTelefoon2()));
  persoon_->SetMobiel(GecontroleerdeTekst(edMobiel, persoon_->GetMobiel()));
  persoon_->SetFax(GecontroleerdeTekst(edFax, persoon_->GetFax()));
  persoon_->SetEmail(GecontroleerdeTekst(edEmail, persoon_->GetEmail()));
  persoon_->SetPostbus(tekst(edPostbus));
}

void TContactPersoonForm::done(int result) {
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
      const int stap = (key->modifiers() & Qt::ShiftModifier) != 0 ? n - 1 : 1;
      edits_[static_cast<size_t>((i + stap) % n)]->setFocus();
      return true;
    }
  }
  return TZylBaseForm::eventFilter(watched, event);
}
