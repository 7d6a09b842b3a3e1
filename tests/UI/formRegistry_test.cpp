// Form class ids both ways, the placeholders of later versions' forms, and
// the session's user interface opening them.
#include "UI/formRegistryU.h"

#include <gtest/gtest.h>

#include <QMessageBox>

#include "UI/uiTestSupport.h"
#include "UI/zylSessionUIu.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "classes/projectU.h"

namespace {

class FormRegistryTest : public WidgetTest {
 protected:
  FormRegistryTest() { gSessionUI = &ui; }
  ~FormRegistryTest() override { gSessionUI = nullptr; }
  TScriptedRunner runner;
  TZylSessionUI ui;
};

TEST_F(FormRegistryTest, EveryRegisteredIdLeadsToAFormAnsweringThatId) {
  std::vector<int> ids{1004, 1015, 1017, 1025, 1049, 1071, 1084, 1133, 1147, 1148, 6097};
  for (int id = 2000; id <= 2044; ++id)
    ids.push_back(id);
  for (int id = 6001; id <= 6011; ++id)
    ids.push_back(id);
  for (int id : ids) {
    SCOPED_TRACE(id);
    TFormClass cls = ClassIdToFormClass(id);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(FormClassID(cls), id);
    EXPECT_EQ(FindFormClassByName(cls->Name), cls);
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, nullptr);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetClassID(), id);
    EXPECT_EQ(form->FormClass(), cls);
  }
  EXPECT_STREQ(FindFormClass(2000)->Name, "TprintPrevOfferteSystemenForm");
  EXPECT_STREQ(FindFormClass(2043)->Name, "TprintPrevProjUrenMaandExternForm");
  EXPECT_STREQ(FindFormClass(6007)->Name, "TeditMacroAanmaningForm");
  EXPECT_STREQ(FindFormClass(1004)->Name, "TkopieerSysteemForm");
}

TEST_F(FormRegistryTest, NonVisualIdsComeFirstAndUnknownIdsAreReported) {
  const struct {
    int id;
    const char* name;
  } noUI[] = {{1001, "TSortGrid"}, {1055, "TJPEGImage"}, {1056, "TBitmap"}};
  for (const auto& c : noUI) {
    TFormClass cls = ui.GetFormClass(c.id);
    ASSERT_NE(cls, nullptr) << c.id;
    EXPECT_STREQ(cls->Name, c.name);
    EXPECT_EQ(cls->ClassId, c.id);
    EXPECT_EQ(CreateFormOfClass(cls, nullptr), nullptr);  // no form to make
  }
  runner.Then([](QDialog& form) {
    EXPECT_EQ(static_cast<QMessageBox&>(form).text(), "Kan class niet vinden voor classId: 5000");
    form.done(QMessageBox::Ok);
  });
  EXPECT_EQ(ui.GetFormClass(5000), nullptr);
  EXPECT_EQ(FindFormClass(-1), nullptr);
  EXPECT_TRUE(runner.Done());
}

TEST_F(FormRegistryTest, ARealFormReplacesItsPlaceholder) {
  TFormClass placeholder = FindFormClass(1148);
  ASSERT_TRUE(IsPlaceholderFormClass(placeholder));
  static const TFormClassInfo real{
      "TreactivateForm", TZylBaseForm::StaticFormClass(), 1148,
      [](QWidget* owner) -> TZylBaseForm* { return new TZylBaseForm(owner); }};
  RegisterFormClass(&real);
  EXPECT_EQ(FindFormClass(1148), &real);
  EXPECT_EQ(FindFormClassByName("TreactivateForm"), &real);
  EXPECT_FALSE(IsPlaceholderFormClass(&real));
  RegisterFormClass(placeholder);
  EXPECT_EQ(FindFormClass(1148), placeholder);
}

TEST_F(FormRegistryTest, PlaceholderNamesTheWindowToComeAndAChooserChoosesNothing) {
  runner.Then([](QDialog& dialog) {
    auto& form = static_cast<TPlaceholderForm&>(dialog);
    EXPECT_EQ(form.windowTitle(), "Kies systeem");
    const QString text = form.Explanation()->text();
    EXPECT_TRUE(text.contains("TKiesSysteemForm"));
    EXPECT_TRUE(text.contains("latere versie"));
    EXPECT_EQ(form.OkButton()->text(), "Ok");
    EXPECT_EQ(form.CancelButton()->text(), "Afbreken");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  TObject element;
  const TKiesSysteemResult chosen = ui.KiesSysteem(&element, 0);
  EXPECT_EQ(chosen.modalResult, mrCancel);
  EXPECT_EQ(chosen.systeem, nullptr);

  runner.Then([](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), "Klantgegevens van Jansen");
    EXPECT_EQ(static_cast<TZylBaseForm&>(form).GetClassID(), 1025);
    static_cast<TPlaceholderForm&>(form).SetModalResult(mrOk);
  });
  TKlant klant;
  klant.SetName("Jansen");
  EXPECT_EQ(ui.ShowKlantGegevens(klant, false, false, nullptr), mrOk);

  runner.Then([](QDialog& form) { static_cast<TPlaceholderForm&>(form).SetModalResult(mrOk); });
  EXPECT_EQ(ui.KiesOudeProjecten(*ui.GetGekozenOudeProjecten(), 30), mrCancel);
  EXPECT_EQ(ui.GetGekozenOudeProjecten()->Count(), 0);
  EXPECT_TRUE(runner.Done());
}

TEST_F(FormRegistryTest, ALettersPreviewIsFoundAgainThroughItsStoredId) {
  TBrief brief;
  EXPECT_EQ(ui.GetViewerClassId(brief, 0), -1);
  brief.SetViewerForm(FindFormClassByName("TprintPrevProjUrenMaandExternForm"));
  brief.SetEditorForm(FindFormClassByName("TeditMacroAanmaningForm"));
  const int stored = ui.GetViewerClassId(brief, 0);
  EXPECT_EQ(stored, 2043);
  EXPECT_EQ(ui.GetEditorClassId(brief, 0), 6007);
  EXPECT_EQ(ClassIdToFormClass(stored), brief.GetViewerForm());
  runner.Then([](QDialog& form) {
    EXPECT_EQ(static_cast<TZylBaseForm&>(form).GetClassID(), 2043);
    static_cast<TPlaceholderForm&>(form).SetModalResult(mrCancel);
  });
  EXPECT_EQ(ui.executeBrief(brief, 0), mrCancel);
  TBrief none;
  EXPECT_THROW(ui.executeBrief(none, 0), EZylAssertion);
}

}  // namespace
