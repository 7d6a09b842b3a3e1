// Maps real windows on an X server (the smoke test starts Xvfb for it): a
// base form that remembers its bounds per class id, its read-only caption and
// one-time initialisation, a question run by its own event loop, a wizard
// step, the progress window and the pick form. Exits 0 when all holds; with a
// folder as argument it also saves a picture of each form there.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "All/widgets/zylControls.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/baseForms/condwizardFormU.h"
#include "UI/baseForms/formProgressInfoU.h"
#include "UI/baseForms/pwdFormU.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/baseForms/wizardU.h"
#include "UI/zylSessionUIu.h"
#include "compon/skplabel.h"

namespace {

int failures = 0;
QString shots;

void Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FOUT", what);
  if (!ok) ++failures;
}

void Shot(QWidget* w, const char* name) {
  if (shots.isEmpty() || !w) return;
  w->grab().save(QDir(shots).filePath(QString::fromUtf8(name) + ".png"));
}

// Runs `act` on the active modal form once the modal loop has started.
void WhenModal(std::function<void(QWidget*)> act) {
  QTimer::singleShot(300, [act] {
    QWidget* form = QApplication::activeModalWidget();
    if (!form) {
      Check(false, "er staat een modaal venster open");
      return;
    }
    act(form);
  });
}

class TSmokeForm : public TZylBaseForm {
  ZYL_FORM(TSmokeForm, TZylBaseForm, 1149)
 public:
  explicit TSmokeForm(QWidget* owner = nullptr) : TZylBaseForm(owner) {}
  bool FillsWorkArea() override { return false; }
  void Initialise() override { ++initialised; }
  int initialised = 0;
};

class TSmokeStep : public TZylBaseForm, public TWizardStepForm {
  ZYL_FORM(TSmokeStep, TZylBaseForm, -1)
 public:
  explicit TSmokeStep(QWidget* owner = nullptr) : TZylBaseForm(owner) {
    resize(500, 300);
    auto* text = new TSKPLabel(this);
    text->setGeometry(20, 20, 460, 180);
    text->SetCaption(
        "Kies het soort calculatie voor het nieuwe project. Een volledige "
        "calculatie rekent per bouwdeel en bewerking.");
    next = new TZylBitButton(this);
    back = new TZylBitButton(this);
    cancel = new TZylBitButton(this);
    cancel->setText("Afbreken");
    back->setText("Terug");
    next->setText("Volgende");
    for (TZylBitButton* b : {cancel, back, next})
      b->setGeometry(0, 250, 105, 32);
    ArrangeWizardButtons(cancel, back, next, false);
    SetOnClick(next, [this](QObject*) {
      state.NextPressed = true;
      SetModalResult(1);
    });
  }
  bool FillsWorkArea() override { return false; }
  TStepState* GetStepState() override { return &state; }
  TStepState state;
  TZylBitButton *next, *back, *cancel;
};

class TSmokeWizard : public Twizard {
 public:
  void SetUp() override {
    AddRunFunction(TSmokeStep::StaticFormClass(), [this] {
      TZylBaseForm* form = CurrentForm();
      form->setWindowTitle(QString::fromStdString("Nieuw project - " + StepCaption()));
      return StepResultOfForm(form->ShowModal(), form);
    });
  }
  void Restart() override {
    Twizard::Restart();
    if (FormCount() == 0) AddForm(TSmokeStep::StaticFormClass());
  }
  void Next() override { Finish(); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Palentor");
  if (argc > 1) shots = QString::fromLocal8Bit(argv[1]);
  TZylSessionUI ui;
  gSessionUI = &ui;

  // A base form remembers its bounds per class id.
  {
    TSmokeForm form;
    form.setWindowTitle("Projectinformatie");
    form.LoadSettings();
    form.SetReadOnly(true);
    form.setGeometry(200, 150, 640, 480);
    form.show();
    Check(QTest::qWaitForWindowExposed(&form, 5000), "het venster verschijnt");
    QTest::qWait(200);
    form.activateWindow();
    QTest::qWait(200);
    Check(form.initialised == 1, "Initialise liep eenmaal");
    form.hide();
    form.show();
    QTest::qWait(200);
    Check(form.initialised == 1, "Initialise liep niet opnieuw");
    Check(form.windowTitle() == "Projectinformatie (alleen lezen)",
          "het opschrift meldt alleen lezen");
    Shot(&form, "baseform");
    form.SaveBounds();
    form.close();
    TSmokeForm again;
    again.LoadSettings();
    again.LoadBounds();
    again.show();
    Check(QTest::qWaitForWindowExposed(&again, 5000), "het venster verschijnt opnieuw");
    Check(again.size() == QSize(640, 480), "de grootte komt terug");
    Check((again.pos() - QPoint(200, 150)).manhattanLength() <= 2, "de plaats komt terug");
  }

  // The question, run by its own modal loop.
  WhenModal([](QWidget* form) {
    auto* warn = dynamic_cast<TwarnForm*>(form);
    Check(warn && warn->focusWidget() == warn->NeeButton(), "Nee heeft de focus");
    Shot(form, "question");
    if (warn) QTest::mouseClick(warn->NeeButton(), Qt::LeftButton);
  });
  Check(AskYesNoCancelText("Project opslaan",
                           "Het project \"Woonhuis Dijkstra\" is gewijzigd.\r\nWilt u de "
                           "wijzigingen opslaan?",
                           mrNo) == mrNo,
        "de vraag antwoordt Nee");

  // The password dialog.
  WhenModal([](QWidget* form) {
    auto* pwd = dynamic_cast<TpwdForm*>(form);
    if (!pwd) return;
    QTest::keyClicks(pwd->edPwd, "geheim");
    Shot(form, "password");
    QTest::keyClick(pwd->edPwd, Qt::Key_Return);
  });
  Check(AskPassword("Geef het wachtwoord van het archief") ==
            std::pair<int, std::string>{1, "geheim"},
        "het wachtwoord komt terug");

  // A wizard step.
  {
    TSmokeWizard wizard;
    wizard.Restart();
    WhenModal([](QWidget* form) {
      Shot(form, "wizard");
      if (auto* step = dynamic_cast<TSmokeStep*>(form))
        QTest::mouseClick(step->next, Qt::LeftButton);
    });
    Check(wizard.Run() == 1, "de wizard loopt ten einde");
  }

  // The progress window.
  {
    TProgressInfo progress;
    progress.StartJob("Catalogus laden", 0, 100, 60);
    progress.SetMessage("Artikelen en prijzen");
    progress.SetPosition(45);
    Check(QTest::qWaitForWindowExposed(progress.Form(), 5000), "de voortgang verschijnt");
    QTest::qWait(100);
    Check(progress.Form()->Gauge()->value() == 45, "de voortgang staat op 45");
    Shot(progress.Form(), "progress");
  }

  // The pick form.
  {
    TNamedIDlistO klanten;
    const char* names[] = {"Bakker", "De Vries", "Jansen", "Mulder", "Visser"};
    for (int i = 0; i < 5; ++i) {
      auto* k = new TNamedIdObject(i + 1, true);
      k->SetName(names[i]);
      klanten.Add(k);
    }
    TIntList initial{1}, result;
    TKiesIDobjectenForm pick;
    pick.setWindowTitle("Kies klanten");
    WhenModal([](QWidget* form) {
      auto* p = dynamic_cast<TKiesIDobjectenForm*>(form);
      if (!p) return;
      Check(p->lbLeft->count() == 4, "vier klanten te kiezen");
      Shot(form, "pickform");
      QTest::mouseClick(p->btnOk, Qt::LeftButton);
    });
    Check(pick.Execute(&klanten, &initial, &result) == 1 && result.Count() == 1,
          "de keuze komt terug");
  }

  if (!shots.isEmpty())
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(shots).filePath("screen.png"));
  gSessionUI = nullptr;
  std::printf("%d fouten\n", failures);
  return failures == 0 ? 0 : 1;
}
