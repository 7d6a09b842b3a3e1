/*
 * Lets the user pick a packaging kind, a size and a unit, and stores the result in the article.
 * Execute fills the lists, applies the remembered entry, lays the article's own packaging over it,
 * shows the dialog and, after OK, replaces or removes the packaging. Row 0 of the list is
 * "Onbekend", and row numbers above 0 mean a real kind throughout. Controleer is the shared check:
 * actOkExecute reports its message, done keeps the dialog open and SaveSettings uses it to decide
 * what is worth remembering.
 */
#include "UI/master/verpakkingInfoFormU.h"

#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "classes/artikelPrijsRegelsU.h"
#include "classes/artikelU.h"
#include "classes/memento/memento.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/guardedU.h"

namespace {

// The size as the dialog shows it: up to four decimals, the program's
// separator.
std::string VerpakkingGrootteTekst(double grootte) {
  // The cast cuts off decimals, so half a unit is added away from zero first: a scaled 12.6
  // becomes 13.1 and then 13, and -12.6 becomes -13.1 and then -13.
  return NumberText(static_cast<TMoney>(grootte * MoneyScale + (grootte < 0 ? -0.5 : 0.5)), 0, 4);
}

}  // namespace

TVerpakkingInfoForm::TVerpakkingInfoForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lbVerpakkingen(new QListWidget(TopPanel())),
      lblVerpakkingInfo(new QLabel(TopPanel())),
      edSize(new QLineEdit(TopPanel())),
      cbEenheden(new QComboBox(TopPanel())) {
  lbVerpakkingen->setObjectName(QStringLiteral("lbVerpakkingen"));
  edSize->setObjectName(QStringLiteral("edSize"));
  cbEenheden->setObjectName(QStringLiteral("cbEenheden"));
  auto* kolom = new QVBoxLayout(TopPanel());
  kolom->addWidget(new QLabel(QStringLiteral("Verpakking"), TopPanel()));
  kolom->addWidget(lbVerpakkingen, 1);
  kolom->addWidget(lblVerpakkingInfo);
  auto* rij = new QHBoxLayout;
  rij->addWidget(edSize);
  rij->addWidget(cbEenheden, 1);
  kolom->addLayout(rij);
  Guarded::connect(lbVerpakkingen, &QListWidget::currentRowChanged, this,
                   [this](int index) { KiesSoort(index); });
  SetDesign(360, 320, 41);
}

int TVerpakkingInfoForm::Execute(const std::string& caption, TArtikel& artikel,
                                 TUnit* standaardEenheid) {
  setWindowTitle(ToQString(caption));
  artikel_ = &artikel;
  standaardEenheid_ = standaardEenheid;
  auto* sessie = gSessionRoles.records;
  // The units the norm book uses for the article and whatever converts.
  TUnitList eenheden;
  artikel.GetVerbruikEenheden(eenheden);
  // The fallback must come before the expansion below, so that the units convertible with the
  // default unit are offered as well.
  if (eenheden.Count() == 0 && standaardEenheid != nullptr) eenheden.Add(standaardEenheid);
  if (sessie != nullptr && sessie->GetUnitHandler() != nullptr)
    sessie->GetUnitHandler()->ExpandConvertible(eenheden);
  eenheden.SortByName();
  cbEenheden->clear();
  for (TUnit* u : eenheden)
    AddComboItem(cbEenheden, u->GetName(), u);
  lbVerpakkingen->clear();
  // This item has to be added first: EchteSoort and KiesSoort take row 0 as "no packaging". Its
  // object is null, as there is no kind behind it.
  auto* onbekend = new QListWidgetItem(QStringLiteral("Onbekend"), lbVerpakkingen);
  SetItemObject(onbekend, nullptr);
  if (sessie != nullptr)
    for (TVerpakkingSoort* soort : sessie->VerpakkingSoorten()) {
      auto* item = new QListWidgetItem(ToQString(soort->GetName()), lbVerpakkingen);
      SetItemObject(item, soort);
    }
  // The remembered unit and kind are looked up by ID in the lists, so both must be filled by now.
  // The article's own packaging is applied afterwards and therefore wins.
  LoadSettings();
  if (const TVerpakking* v = artikel.GetVerpakking()) {
    for (int i = 0; i < cbEenheden->count(); ++i)
      if (ComboItemObject(cbEenheden, i) == v->GetEenheid()) cbEenheden->setCurrentIndex(i);
    edSize->setText(ToQString(VerpakkingGrootteTekst(v->GetGrootte())));
    // Starts at 1 because row 0 has a null object and would match a packaging without a kind.
    for (int i = 1; i < lbVerpakkingen->count(); ++i)
      if (ItemObject(lbVerpakkingen->item(i)) == v->GetSoort()) lbVerpakkingen->setCurrentRow(i);
  } else {
    // Only the kind is reset; a remembered size and unit stay in their disabled fields and are
    // ready once the user picks a real kind.
    lbVerpakkingen->setCurrentRow(0);
  }
  if (cbEenheden->currentIndex() < 0)
    for (int i = 0; i < cbEenheden->count(); ++i)
      if (ComboItemObject(cbEenheden, i) == standaardEenheid) cbEenheden->setCurrentIndex(i);
  // The list reports a row only when it changes, so the label and the enabled states are set once
  // explicitly before the dialog appears.
  KiesSoort(lbVerpakkingen->currentRow());
  const int result = ShowModal();
  // Any other result leaves the article's packaging as it was.
  if (result == mrOk || result == mrYes) {
    auto* soort = dynamic_cast<TVerpakkingSoort*>(
        EchteSoort() ? ItemObject(lbVerpakkingen->currentItem()) : nullptr);
    // Null stands for "Onbekend" here, since EchteSoort is false on row 0.
    if (soort == nullptr) {
      artikel.VerwijderVerpakking();
    } else {
      auto verpakking = std::make_unique<TVerpakking>(&artikel);
      verpakking->SetGegevens(
          soort, dynamic_cast<TUnit*>(ComboItemObject(cbEenheden, cbEenheden->currentIndex())),
          VerpakkingGrootte(FromQString(edSize->text())));
      artikel.SetVerpakking(verpakking.get());
    }
  }
  SaveSettings();
  artikel_ = nullptr;
  return result;
}

void TVerpakkingInfoForm::LoadSettings() {
  TZylbaseDialogCancelOkForm::LoadSettings();
  TMemento* m = Memento();
  if (m == nullptr) return;
  LoadBounds();
  // Float list 1 holds one size; integer list 0 holds the unit ID followed by the kind ID. A list
  // of another length is ignored, and an ID that is no longer offered leaves the selection alone.
  if (m->FloatListCount() > 1 && m->FloatList(1)->Count() == 1) {
    const double grootte = m->FloatList(1)->Get(0);
    edSize->setText(ToQString(std::isfinite(grootte) ? VerpakkingGrootteTekst(grootte) : "0"));
  }
  if (m->IntListCount() > 0 && m->IntList(0)->Count() == 2) {
    const int eenheid = m->IntList(0)->Get(0), soort = m->IntList(0)->Get(1);
    for (int i = 0; i < cbEenheden->count(); ++i)
      if (auto* u = dynamic_cast<TUnit*>(ComboItemObject(cbEenheden, i));
          u && u->GetID() == eenheid)
        cbEenheden->setCurrentIndex(i);
    for (int i = 1; i < lbVerpakkingen->count(); ++i)
      if (auto* s = dynamic_cast<TVerpakkingSoort*>(ItemObject(lbVerpakkingen->item(i)));
          s && s->GetID() == soort)
        lbVerpakkingen->setCurrentRow(i);
  }
}

void TVerpakkingInfoForm::SaveSettings() {
  TMemento* m = Memento();
  if (m == nullptr) return;
  SaveBounds();
  // The bounds are already saved at this point. "Onbekend" or an invalid entry does not overwrite
  // the last valid size, unit and kind.
  if (!EchteSoort() || !Controleer().empty()) return;
  // The size is kept as a float, so 0.1 comes back as about 0.100000001; the rounding in
  // VerpakkingGrootteTekst shows it as 0.1 again.
  SetMementoFloatList(
      *m, 1, TFloatList{static_cast<float>(VerpakkingGrootte(FromQString(edSize->text())))});
  auto* u = dynamic_cast<TUnit*>(ComboItemObject(cbEenheden, cbEenheden->currentIndex()));
  auto* s = dynamic_cast<TVerpakkingSoort*>(ItemObject(lbVerpakkingen->currentItem()));
  SetMementoIntArray(*m, 0, {u != nullptr ? u->GetID() : -1, s != nullptr ? s->GetID() : -1});
}

// Also handles -1, the row when nothing is selected, in the same way as "Onbekend": the general
// word "verpakking" and disabled fields. A kind named "Doos" gives "Eén doos komt overeen met".
void TVerpakkingInfoForm::KiesSoort(int index) {
  const bool echt = index > 0;
  std::string naam = "verpakking";
  if (echt)
    if (auto* s = dynamic_cast<TVerpakkingSoort*>(ItemObject(lbVerpakkingen->item(index))))
      naam = LowerFirst(s->GetName());
  lblVerpakkingInfo->setText(ToQString("Eén " + naam + " komt overeen met"));
  lblVerpakkingInfo->setEnabled(echt);
  edSize->setEnabled(echt);
  cbEenheden->setEnabled(echt);
}

std::string TVerpakkingInfoForm::Controleer() const {
  if (!EchteSoort()) return "";
  return ControleerVerpakking(FromQString(edSize->text()), cbEenheden->currentIndex() >= 0,
                              lbVerpakkingen->currentItem() != nullptr);
}

void TVerpakkingInfoForm::actOkExecute() {
  const std::string fout = Controleer();
  if (!fout.empty()) {
    ShowMessageBeep(fout);
    return;
  }
  TZylbaseDialogCancelOkForm::actOkExecute();
}

void TVerpakkingInfoForm::done(int result) {
  // Closing runs through here, so an invalid entry keeps the dialog open whichever way it was
  // accepted. Cancelling passes, otherwise a wrong size would trap the user.
  if (!Cancelled() && !Controleer().empty()) return;
  TZylbaseDialogCancelOkForm::done(result);
}
