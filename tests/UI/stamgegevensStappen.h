// The painter's steps in the master-data windows, shared by the windows' own
// tests and the chained walk through all of them: picking from lists and the
// two-list choosers, leaving an edit, answering the percentage question and
// the period step, booking staff hours, finding the demo catalogue's groups
// and suppliers, and reading a list row's colour off the screen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QListWidget>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "All/widgets/zylControls.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/master/artikelPrijzenFormU.h"
#include "UI/master/geenGlasFormU.h"
#include "UI/master/vraagPercentageFormsU.h"
#include "UI/master/verpakkingInfoFormU.h"
#include "UI/master/wijzigPrijzenWizardU.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/weekstaat/baseDatumRangeFormU.h"
#include "classes/artikelU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/producentU.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"

// The dialog as the form class the step expects.
template <class F>
F& Als(QDialog& dialog) {
  auto* f = dynamic_cast<F*>(&dialog);
  EXPECT_NE(f, nullptr) << dialog.windowTitle().toStdString();
  return *f;
}

// The user leaves the control (its focus-out handlers run).
inline void Verlaat(QWidget* control) {
  QFocusEvent weg(QEvent::FocusOut);
  QApplication::sendEvent(control, &weg);
}

// The text typed over the edit's text, then the edit left.
inline void TypEnVerlaat(QLineEdit* edit, const char* tekst) {
  edit->setText(QString::fromUtf8(tekst));
  edit->setModified(true);
  Verlaat(edit);
}

// Selects the item whose text begins with naam.
inline void KiesInLijst(QListWidget* lijst, const std::string& naam) {
  for (int i = 0; i < lijst->count(); ++i)
    if (lijst->item(i)->text().toStdString().rfind(naam, 0) == 0) lijst->setCurrentRow(i);
}

// Moves the left items whose text holds one of the names to the right.
inline void KiesRechts(TbaseKiesIDobjectenForm& f, const std::vector<std::string>& namen) {
  f.lbLeft->clearSelection();
  for (const std::string& naam : namen)
    for (int i = 0; i < f.lbLeft->count(); ++i)
      if (f.lbLeft->item(i)->text().toStdString().find(naam) != std::string::npos)
        f.lbLeft->item(i)->setSelected(true);
  f.btnRightClick();
}

// The percentage question answered with the text.
inline TScriptedRunner::TStep PercentageAntwoord(const char* tekst) {
  return [tekst](QDialog& d) {
    auto& f = Als<TbaseVraagPercentageForm>(d);
    f.edPerc->setText(QString::fromUtf8(tekst));
    f.OkAction()->trigger();
  };
}

// The article shown in the editor gets the supplier, the first gloss and
// wood weight where they apply, and the name.
inline void VulArtikelIn(TGeenGlasForm& editor, const std::string& producent, const char* naam) {
  for (int i = 0; i < editor.cbProducenten->count(); ++i)
    if (editor.cbProducenten->itemText(i).toStdString() == producent)
      editor.cbProducenten->setCurrentIndex(i);
  if (editor.cbGlanzen->isEnabled()) editor.cbGlanzen->setCurrentIndex(0);
  if (editor.cbHoutZwaarte->isEnabled()) editor.cbHoutZwaarte->setCurrentIndex(0);
  TypEnVerlaat(editor.edNaam, naam);
}

// The packaging dialog answered with a real kind (the first unless one is
// chosen), the size and a unit, then "Ok".
inline void KiesVerpakking(TVerpakkingInfoForm& v, const char* grootte) {
  if (v.lbVerpakkingen->currentRow() < 1) v.lbVerpakkingen->setCurrentRow(1);
  v.edSize->setText(QString::fromUtf8(grootte));
  if (v.cbEenheden->currentIndex() < 0) v.cbEenheden->setCurrentIndex(0);
  v.OkAction()->trigger();
}

// The extra-information editor with that title gets the text and the
// picture of the file, then "Ok".
inline TScriptedRunner::TStep ExtraInfoMetFiguur(const std::string& titel, const char* tekst,
                                                 const std::string& plaatje) {
  return [titel, tekst, plaatje](QDialog& d) {
    auto& f = Als<TExtraInfoForm>(d);
    EXPECT_EQ(f.windowTitle().toStdString(), titel);
    f.wpExtraInfo->setPlainText(QString::fromUtf8(tekst));
    f.KiesFiguur = [plaatje](QWidget*) { return QString::fromStdString(plaatje); };
    f.VoegFiguurIn->trigger();
    f.Sluit->trigger();
  };
}

// "Wijzig prijzen" answered: the main group, the supplier when the step is
// asked, and the articles whose names hold one of the texts; the price grid
// goes to prijzen, which ends it.
inline void WijzigPrijzenStappen(TScriptedRunner& runner, const std::string& hoofdgroep,
                                 const std::string& producent,
                                 const std::vector<std::string>& artikelen,
                                 const std::function<void(TArtikelPrijzenForm&)>& prijzen) {
  auto artikelStap = [&runner, artikelen, prijzen](QDialog& d) {
    auto& stap = Als<TKiesArtikelen2ColsForm>(d);
    KiesRechts(stap, artikelen);
    runner.Then([prijzen](QDialog& p) { prijzen(Als<TArtikelPrijzenForm>(p)); });
    stap.Next->trigger();
  };
  auto producentStap = [&runner, producent, artikelStap](QDialog& d) {
    auto* stap = dynamic_cast<TKiesProducentenNavForm*>(&d);
    // With one supplier the step is skipped.
    if (stap == nullptr) return artikelStap(d);
    KiesRechts(*stap, {producent});
    runner.Then(artikelStap);
    stap->Next->trigger();
  };
  runner.Then([&runner, hoofdgroep, producentStap](QDialog& d) {
    auto& stap = Als<TkiesHoofdGroepenArtikelNavForm>(d);
    for (int i = 0; i < stap.lbLeft->count(); ++i)
      EXPECT_NE(stap.lbLeft->item(i)->text().toStdString(), "Glas");
    EXPECT_FALSE(stap.Next->isEnabled());
    KiesRechts(stap, {hoofdgroep});
    EXPECT_TRUE(stap.Next->isEnabled());
    runner.Then(producentStap);
    stap.Next->trigger();
  });
}

// The form's base action of that name (the wizard steps' buttons).
inline QAction* BasisActie(TZylBaseForm& form, const char* naam) {
  for (QAction* a : form.BaseActions()->Actions())
    if (a->objectName() == naam) return a;
  ADD_FAILURE() << "no action " << naam;
  return nullptr;
}

// The period step answered with a date period and "Volgende".
inline TScriptedRunner::TStep DatumPeriode(TDateTime van, TDateTime tot) {
  return [van, tot](QDialog& d) {
    auto& stap = Als<TDatumRangeWizardForm>(d);
    stap.rbData->setChecked(true);
    SetDateSilently(stap.dtpStart, van);
    SetDateSilently(stap.dtpEnd, tot);
    stap.actNextExecute();
  };
}

// Hours of the staff member on the project, stored as the consumption form
// stores them.
inline void BoekUren(TProject& project, Tpersoneel* lid, double minuten, TDateTime datum) {
  auto* v = new TVerbruikPersoneel(-1, true);
  v->SetPersoneel(lid);
  v->SetTijd(minuten);
  v->SetDatum(datum);
  project.GetOrder()->AddVerbruik(v, false);
  ZylSession().Data()->SaveNewVerbruik(*v);
}

// A main group (not glass) that gives its articles a packaging.
inline THoofdArtikelGroep* HoofdgroepMetVerpakking() {
  for (THoofdArtikelGroep* h : ZylSession().HoofdArtikelGroepen())
    if (h->GetID() != 9 && h->HeeftKenmerk(kmVerpakking)) return h;
  return nullptr;
}

// A visible supplier other than the standard one.
inline Tproducent* AndereProducent() {
  for (Tproducent* p : ZylSession().Producenten())
    if (p->IsVisible() && p->GetID() != StandaardProducentId) return p;
  return nullptr;
}

inline TArtikel* ZoekArtikel(const std::string& naam) {
  for (TArtikel* a : ZylSession().Artikelen())
    if (a->GetName() == naam) return a;
  return nullptr;
}

// The colour painted near the right end of the item's row (scrolled into
// view).
inline QColor RijKleurOpScherm(QListWidget* lijst, QListWidgetItem* item) {
  lijst->scrollToItem(item);
  QApplication::processEvents();
  const QImage beeld = lijst->grab().toImage();
  const QRect r = lijst->visualItemRect(item);
  const int rechts = std::min(r.right(), lijst->viewport()->width() - 1) - 4;
  return beeld.pixelColor(lijst->viewport()->mapTo(lijst, QPoint(rechts, r.center().y())));
}
