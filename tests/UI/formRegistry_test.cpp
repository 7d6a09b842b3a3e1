// Form class ids both ways, and the session's user interface opening the
// registered forms (stand-ins here: this test links none of the windows).
#include "UI/formRegistryU.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include "UI/standInForm.h"
#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"

namespace {

// Fixture with a session user interface set as the global one, and a runner that plays the queued
// steps for the forms it shows. The registry is reached through free functions and is not part of
// the fixture, so registrations are not undone with it.
class FormRegistryTest : public WidgetTest {
 protected:
  FormRegistryTest() { gSessionUI = &ui; }
  ~FormRegistryTest() override { gSessionUI = nullptr; }
  TScriptedRunner runner;
  TZylSessionUI ui;
};

TEST_F(FormRegistryTest, EveryRegisteredIdLeadsToAFormAnsweringThatId) {
  const std::pair<int, const char*> forms[] = {{1004, "TkopieerSysteemForm"},
                                               {2043, "TprintPrevProjUrenMaandExternForm"},
                                               {6007, "TeditMacroAanmaningForm"}};
  // Registers the three before looking one up, so a lookup has to tell the ids apart and cannot
  // just return the latest.
  for (const auto& [id, name] : forms)
    RegisterStandInForm(name, id);
  for (const auto& [id, name] : forms) {
    SCOPED_TRACE(id);
    TFormClass cls = ClassIdToFormClass(id);
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->Name, name);
    EXPECT_EQ(FormClassID(cls), id);
    EXPECT_EQ(FindFormClassByName(name), cls);
    // Made without an owner widget, so the unique_ptr is the one to delete it.
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetClassID(), id);
    EXPECT_EQ(form->FormClass(), cls);
  }
  // A name nothing is registered under has no form.
  EXPECT_EQ(FindFormClassByName("TnietBestaandForm"), nullptr);
  EXPECT_EQ(CreateFormOfClass(nullptr, nullptr), nullptr);
}

TEST_F(FormRegistryTest, NonVisualIdsComeFirstAndUnknownIdsAreReported) {
  const struct {
    int id;
    const char* name;
  } noUI[] = {{1001, "TSortGrid"}, {1055, "TJPEGImage"}, {1056, "TBitmap"}};
  // These ids give a class with a name and an id but no way to make a form, so callers must expect
  // null from CreateFormOfClass even for a class that was found.
  for (const auto& c : noUI) {
    TFormClass cls = ui.GetFormClass(c.id);
    ASSERT_NE(cls, nullptr) << c.id;
    EXPECT_STREQ(cls->Name, c.name);
    EXPECT_EQ(cls->ClassId, c.id);
    EXPECT_EQ(CreateFormOfClass(cls, nullptr), nullptr);  // no form to make
  }
  // Queued before the lookup, because GetFormClass shows its message modally and does not return
  // until it is closed.
  runner.Then([](QDialog& form) {
    EXPECT_EQ(static_cast<QMessageBox&>(form).text(), "Kan class niet vinden voor classId: 5000");
    form.done(QMessageBox::Ok);
  });
  EXPECT_EQ(ui.GetFormClass(5000), nullptr);
  // The id -1 is what GetViewerClassId gives for a letter without a viewer; the registry has no
  // class for it.
  EXPECT_EQ(FindFormClass(-1), nullptr);
  EXPECT_TRUE(runner.Done());
}

TEST_F(FormRegistryTest, ALaterRegistrationReplacesTheEarlierOne) {
  TFormClass earlier = RegisterStandInForm("TreactivateForm", 1148);
  // Static because the registry keeps the pointer it is given, as the checks on &later show; a
  // local would leave it dangling after the test.
  static const TFormClassInfo later{
      "TreactivateForm", TZylBaseForm::StaticFormClass(), 1148,
      [](QWidget* owner) -> TZylBaseForm* { return new TZylBaseForm(owner); }};
  RegisterFormClass(&later);
  EXPECT_EQ(FindFormClass(1148), &later);
  EXPECT_EQ(FindFormClassByName("TreactivateForm"), &later);
  // Registering the earlier class again replaces the later one in turn and leaves the registry as
  // the other tests may expect it.
  RegisterFormClass(earlier);
  EXPECT_EQ(FindFormClass(1148), earlier);
}

TEST_F(FormRegistryTest, AChooserWhoseFormChoosesNothingAnswersCancel) {
  RegisterStandInForm("TKiesSysteemForm");
  RegisterStandInForm("TklantForm", 1025);
  RegisterStandInForm("TchoseOldPrjsForm", 1133);
  runner.Then([](QDialog& dialog) {
    auto& form = static_cast<TStandInForm&>(dialog);
    EXPECT_EQ(form.windowTitle(), "Kies systeem");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  TObject element;
  const TKiesSysteemResult chosen = ui.KiesSysteem(&element, 0);
  EXPECT_EQ(chosen.modalResult, mrCancel);
  EXPECT_EQ(chosen.systeem, nullptr);

  runner.Then([](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), "Klantgegevens van Jansen");
    EXPECT_EQ(static_cast<TZylBaseForm&>(form).GetClassID(), 1025);
    static_cast<TStandInForm&>(form).SetModalResult(mrOk);
  });
  TKlant klant;
  klant.SetName("Jansen");
  // This is no chooser, so the form's own mrOk is passed on unchanged.
  EXPECT_EQ(ui.ShowKlantGegevens(klant, false, false, nullptr), mrOk);

  runner.Then([](QDialog& form) { static_cast<TStandInForm&>(form).SetModalResult(mrOk); });
  // The form answers mrOk, yet with no project in the list the result is mrCancel. Callers can
  // therefore take mrOk to mean that something was chosen.
  EXPECT_EQ(ui.KiesOudeProjecten(*ui.GetGekozenOudeProjecten(), 30), mrCancel);
  EXPECT_EQ(ui.GetGekozenOudeProjecten()->Count(), 0);
  EXPECT_TRUE(runner.Done());
}

TEST_F(FormRegistryTest, ALettersPreviewIsFoundAgainThroughItsStoredId) {
  RegisterStandInForm("TprintPrevProjUrenMaandExternForm", 2043);
  RegisterStandInForm("TeditMacroAanmaningForm", 6007);
  TBrief brief;
  EXPECT_EQ(ui.GetViewerClassId(brief, 0), -1);
  brief.SetViewerForm(FindFormClassByName("TprintPrevProjUrenMaandExternForm"));
  brief.SetEditorForm(FindFormClassByName("TeditMacroAanmaningForm"));
  const int stored = ui.GetViewerClassId(brief, 0);
  EXPECT_EQ(stored, 2043);
  EXPECT_EQ(ui.GetEditorClassId(brief, 0), 6007);
  // The way back from the stored number gives the same class pointer the letter holds, so
  // comparing pointers is enough.
  EXPECT_EQ(ClassIdToFormClass(stored), brief.GetViewerForm());
  runner.Then([](QDialog& form) {
    EXPECT_EQ(static_cast<TZylBaseForm&>(form).GetClassID(), 2043);
    static_cast<TStandInForm&>(form).SetModalResult(mrCancel);
  });
  // Opens the viewer and not the editor: the step sees class 2043, and the form's mrCancel comes
  // back as the result.
  EXPECT_EQ(ui.executeBrief(brief, 0), mrCancel);
  TBrief none;
  // A letter without a viewer is an error of the caller: it throws and does not answer mrCancel.
  EXPECT_THROW(ui.executeBrief(none, 0), EZylAssertion);
}

}  // namespace
