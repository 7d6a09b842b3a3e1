// The project information dialog of full calculations.
#include "UI/project/projectInfoFormU.h"

#include "All/widgets/zylControls.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "UI/project/core/cmdChangeArtikelMargePerc.h"
#include "UI/project/core/projectInfoInvoerU.h"
#include "UI/project/projectEditsU.h"
#include "UI/project/warnChangedMatKostenFormU.h"
#include "classes/Glas/glasPrijsCalculatorU.h"
#include "classes/calcU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"

namespace {

TSessionRecords* InfoSessie() {
  return gSessionRoles.records;
}

}  // namespace

TprojectInfoForm::TprojectInfoForm(QWidget* owner) : TBaseprojectInfoForm(owner) {
  setWindowTitle(QStringLiteral("Informatie over project"));
  // Hidden here, though FormCloseQuery still reads the text of edInkoop.
  lblInkoop->hide();
  edInkoop->hide();
}

// Answers nullptr without a project, for a calculation kind other than 0 and for a calculation
// that is no TCalc, so callers have to test it.
TCalc* TprojectInfoForm::FullCalc() const {
  return project_ != nullptr && project_->GetCalcSoort() == 0
             ? dynamic_cast<TCalc*>(project_->GetCalc())
             : nullptr;
}

// Needs project_ set and must run before FillControls. The other methods take an enabled
// edExtraMarge as the sign that there is a full calculation, and compare with the margin
// remembered here.
void TprojectInfoForm::Prepare() {
  TCalc* calc = project_->IsRegiewerk() ? nullptr : FullCalc();
  if (calc != nullptr) {
    calc->load();
    onthoudenMarge_ = calc->GetExtraArtMarge();
    edExtraMarge->setEnabled(true);
  } else {
    SetEditTextSilently(edExtraMarge, "0");
    edExtraMarge->setEnabled(false);
  }
}

void TprojectInfoForm::Activate() {
  // The wages are the project's own defaults here; this form shows them only.
  edVerkoop->setEnabled(false);
  // A filled handler means the order was built on an earlier activation; going on would add the
  // same controls again.
  if (project_ == nullptr || enterHandler->Count() > 0) return;
  const bool regie = project_->IsRegiewerk();
  std::vector<QWidget*> volgorde = {edOmschrijving};
  if (!regie) volgorde.push_back(cbProfiel);
  if (!regie && dsAanbesteding != nullptr) volgorde.push_back(dsAanbesteding);
  // The casts give the braced list one element type, which the loop needs.
  for (QWidget* w : {static_cast<QWidget*>(dsUitvoer), static_cast<QWidget*>(edTelefoon),
                     static_cast<QWidget*>(edStraat), static_cast<QWidget*>(edPostcode),
                     static_cast<QWidget*>(edPlaats), static_cast<QWidget*>(edLand),
                     static_cast<QWidget*>(edContactpersoon), static_cast<QWidget*>(edContactTel),
                     static_cast<QWidget*>(edContactEmail), static_cast<QWidget*>(edMinEnkel),
                     static_cast<QWidget*>(edMinDubbel), static_cast<QWidget*>(edInkoop),
                     static_cast<QWidget*>(edVerkoop), static_cast<QWidget*>(cbBtw),
                     static_cast<QWidget*>(edExtraMarge)})
    volgorde.push_back(w);
  enterHandler->AddControls(volgorde);
}

void TprojectInfoForm::FillControls() {
  TProject& p = *project_;
  FillProjectVelden();
  SetEditTextSilently(edExtraMarge,
                      edExtraMarge->isEnabled() ? MoneyToStrDec(true, 2, onthoudenMarge_) : "");
  // Index 0 belongs to edMinEnkel and 1 to edMinDubbel; StoreControls must use the same pairing.
  if (TGlasPrijsCalculator* glas = p.GetGlasPrijsCalculator()) {
    SetEditTextSilently(edMinEnkel, glas->GetMinEenheidTekst(0));
    SetEditTextSilently(edMinDubbel, glas->GetMinEenheidTekst(1));
  }

  // The list is filled and the project's profile selected on the first call only, so a later call
  // keeps the choice made in the combo.
  if (!profielenGevuld_) {
    profielenGevuld_ = true;
    cbProfiel->clear();
    if (TSessionRecords* sessie = InfoSessie()) {
      TprofielHandler& profielen = sessie->Profielen();
      for (int i = 0; i < profielen.AantalProfielen(); ++i) {
        Tprofiel* profiel = profielen.GetProfiel(i);
        // The item carries the profile itself, so StoreControls gets it back without searching by
        // name.
        AddComboItem(cbProfiel, profiel->GetName(), profiel);
        if (profiel == p.GetProfiel()) cbProfiel->setCurrentIndex(i);
      }
    }
  }
  const bool regie = p.IsRegiewerk();
  lblProfiel->setVisible(!regie);
  cbProfiel->setVisible(!regie);
  TSessionRecords* sessie = InfoSessie();
  btnKaart->setVisible(sessie != nullptr && sessie->Settings().GetFlag(settingsoffset::WebKaart));
  actStartGoogleMapsUpdate();
}

bool TprojectInfoForm::FormCloseQuery() {
  TProjectInfoInvoer invoer{FromQString(edInkoop->text()), FromQString(edVerkoop->text()),
                            FromQString(edMinEnkel->text()), FromQString(edMinDubbel->text()),
                            project_->IsRegiewerk() || readOnly_};
  if (readOnly_) return true;
  int veld = -1;
  const std::string melding = ProjectInfoInvoerMelding(invoer, veld);
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    // veld indexes this array, so its order must match the numbering of ProjectInfoInvoerMelding:
    // 2 focuses edMinEnkel.
    QLineEdit* edits[] = {edInkoop, edVerkoop, edMinEnkel, edMinDubbel};
    edits[veld]->setFocus();
    return false;
  }
  if (!edExtraMarge->isEnabled()) return true;
  const std::string tekst = TrimText(FromQString(edExtraMarge->text()));
  const std::string fout = CheckFloatText(tekst);
  if (!fout.empty()) {
    ShowMessageBeep(fout);
    edExtraMarge->setFocus();
    return false;
  }
  const TMoney nieuw = StrToMoney(tekst);
  TCalc* calc = FullCalc();
  // Nothing to apply when the margin is still the one from Prepare, or when the calculation
  // already has it, as on a second close after an accepted change.
  if (calc == nullptr || nieuw == onthoudenMarge_ || calc->GetExtraArtMarge() == nieuw) return true;
  TCmdChangeArtikelMargePerc cmd(calc);
  const int result = cmd.Apply(nieuw, [this](TCmdChangeArtikelMargePerc& c) {
    TWarnChangedMatKostenForm warn(this);
    return warn.Execute(c);
  });
  if (result == 1 || result == 6) return true;
  // Refused: the calculation keeps its margin and its prices.
  calc->SetExtraArtMarge(onthoudenMarge_);
  // Without this the next close would find the refused margin in the edit and ask again.
  SetEditTextSilently(edExtraMarge, MoneyToStrDec(true, 2, onthoudenMarge_));
  return false;
}

// Returning before the base class's done keeps the window open. The fields are checked first, so
// that a refused phone number stops the close before FormCloseQuery can change the calculation's
// margin. Result 2, a cancelled window and an invisible one skip both checks.
void TprojectInfoForm::done(int result) {
  // A refused phone number or address stays in its field to be mended.
  if (result != 2 && !cancelled_ && !readOnly_ && isVisible() && !InvoerAfgerond(this)) return;
  if (result != 2 && !cancelled_ && isVisible() && !FormCloseQuery()) return;
  TBaseprojectInfoForm::done(result);
}

void TprojectInfoForm::StoreControls() {
  if (readOnly_) return;
  TProject& p = *project_;
  const bool regie = p.IsRegiewerk();
  p.SetCode(FromQString(edProjectCode->text()));
  StoreProjectVelden(!regie);
  // Without a profile behind the chosen item the cast gives nullptr and the project keeps the
  // profile it has.
  if (auto* profiel =
          dynamic_cast<Tprofiel*>(ComboItemObject(cbProfiel, cbProfiel->currentIndex())))
    p.SetProfiel(profiel);
  if (TGlasPrijsCalculator* glas = p.GetGlasPrijsCalculator()) {
    glas->SetMinEenheidTekst(0, TrimText(FromQString(edMinEnkel->text())));
    glas->SetMinEenheidTekst(1, TrimText(FromQString(edMinDubbel->text())));
  }
  // The margin edit is enabled only for a project with a full calculation.
  if (!regie && edExtraMarge->isEnabled()) {
    TCalc* calc = FullCalc();
    // Prepare enables the edit only when FullCalc answers a calculation, so nullptr here means the
    // project changed in between.
    ZYL_ASSERT(calc != nullptr, "TprojectInfoForm: geen calculatie voor de extra-artikelmarge");
    calc->SetExtraArtMarge(StrToMoney(TrimText(FromQString(edExtraMarge->text()))));
  }
}

bool TprojectInfoForm::ExtraChanged() {
  // Compares with the margin from Prepare, not with the calculation's, which FormCloseQuery may
  // already have changed. Opened at 5 and set to 7, the calculation holds 7 once that is applied,
  // while the remembered 5 still shows the difference.
  return edExtraMarge->isEnabled() &&
         ExtraMargeGewijzigd(FromQString(edExtraMarge->text()), onthoudenMarge_);
}
