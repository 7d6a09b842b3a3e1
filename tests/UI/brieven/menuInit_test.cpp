// The letter menus of the customers and staff windows: which letters each
// menu offers, their captions in both modes, the preview run for the
// window's selected customer, and the document menus' folder (made when
// missing, or the message when it cannot be) and the file they open.
#include <gtest/gtest.h>

#include <QMenu>
#include <filesystem>

#include "All/widgets/qtTestApp.h"
#include "DataAccess/recordingSessionUI.h"
#include "UI/brieven/menuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/uiTestSupport.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "common/tempFolder.h"

namespace {

// Makes a plain form for both the preview and the RTF window. Passing the owner on as parent lets
// a test check which window owns the dialog.
TZylBaseForm* MakeMenuStandInForm(QWidget* owner) {
  return new TZylBaseForm(owner);
}

// The application comes before the test's widgets.
struct TMenuTestApp {
  TMenuTestApp() { TestApp(); }
};

// Base classes are constructed before members, so TMenuTestApp has made the application by the
// time the QWidget and QMenu members are built; as a member declared after them it would come too
// late.
class MenuInitTest : public ::testing::Test, private TMenuTestApp {
 protected:
  MenuInitTest() {
    Add(new TKlantBrief(501, true), "Klantenlijst");
    Add(new TKlantBrief(502, false), "Verborgen klantenlijst");
    Add(new TPersoneelBrief(601, true), "Personeelslijst");
    Add(new TWeekStaatBriefWeek(602, true), "Weekstaat");
    Add(new TCalcBrief(200, true), "Calculatie");
    viewer_ = {"TKlantPreview", TZylBaseForm::StaticFormClass(), -1, &MakeMenuStandInForm};
    rtf_ = {"TOpenRTFForm", TZylBaseForm::StaticFormClass(), -1, &MakeMenuStandInForm};
    // The class registered under this name so far is remembered before rtf_ takes its place, so
    // that the destructor can register it again for later tests.
    rtfBefore_ = FindFormClassByName("TOpenRTFForm");
    RegisterFormClass(&rtf_);
    for (auto& b : owned_)
      b->SetViewerForm(&viewer_);
  }
  ~MenuInitTest() override {
    if (rtfBefore_ != nullptr) RegisterFormClass(rtfBefore_);
  }
  // owned_ keeps the letter alive, while brieven holds the plain pointers the menus take. Both
  // follow the order of the Add calls, so brieven[0] is letter 501.
  void Add(TBrief* brief, const std::string& naam) {
    brief->SetName(naam);
    brief->SetNeedsSaving(false);
    owned_.emplace_back(brief);
    brieven.push_back(brief);
  }
  static std::vector<std::string> Captions(const std::vector<QAction*>& items) {
    std::vector<std::string> v;
    for (QAction* a : items)
      v.push_back(a->text().toStdString());
    return v;
  }

  TRecordingSessionUI ui;
  TScriptedRunner runner;
  TTempFolder dir;
  QWidget window;
  QMenu menu;
  std::vector<std::unique_ptr<TBrief>> owned_;
  std::vector<TBrief*> brieven;
  TFormClassInfo viewer_{}, rtf_{};
  TFormClass rtfBefore_ = nullptr;
};

TEST_F(MenuInitTest, EachMenuOffersTheShownLettersOfItsKindAtItsPosition) {
  menu.addAction("Eerste");
  menu.addAction("Tweede");
  // Nothing is triggered in this test, so a function that returns no customer is enough to build
  // the menu.
  TKlantenMenuInit klanten(brieven, false, &window, [] { return nullptr; });
  QMenu* root = klanten.BuildMenu(&menu, 1);
  EXPECT_EQ(root->title(), "Print overzicht");
  // Position 1 puts the new menu between "Eerste" and "Tweede".
  EXPECT_EQ(menu.actions()[1], root->menuAction());
  // Letter 502 is a customer letter too but was made with false, so it is left out, as are the
  // letters of other kinds.
  EXPECT_EQ(Captions(klanten.Items()), std::vector<std::string>{"Klantenlijst"});

  TPersoneelMenuInit personeel(brieven, true, &window);
  EXPECT_EQ(personeel.BuildMenu(&menu, 0)->title(), "Print");
  EXPECT_EQ(Captions(personeel.Items()), std::vector<std::string>{"Personeelslijst (601)"})
      << "no week statements; the id in the data-entry mode";

  TKlantenDocMenuInit klantDocs(brieven, false, &window, dir.Path());
  EXPECT_EQ(klantDocs.BuildMenu(&menu, 1)->title(), "Open document");
  EXPECT_EQ(Captions(klantDocs.Items()), std::vector<std::string>{"Klantenlijst"});
  // Unlike the print menu above, the staff document menu does offer the week statement 602.
  TPersoneelDocMenuInit personeelDocs(brieven, false, &window, dir.Path());
  personeelDocs.BuildMenu(&menu, 0);
  EXPECT_EQ(Captions(personeelDocs.Items()),
            (std::vector<std::string>{"Personeelslijst", "Weekstaat"}));
}

TEST_F(MenuInitTest, ACustomerLetterRunsItsPreviewForTheSelectedCustomerOwnedByTheWindow) {
  TKlant klant(77, true);
  TKlantenMenuInit klanten(brieven, false, &window, [&klant] { return &klant; });
  klanten.BuildMenu(&menu, 0);
  int brief = 0, object = 0;
  QWidget* owner = nullptr;
  // The handler runs inside trigger() while the dialog is open, and copies what it needs to locals
  // that the checks read afterwards. The zeros and the null owner they start with would fail those
  // checks if no dialog came.
  runner.Then([&](QDialog& form) {
    brief = form.property("briefId").toInt();
    object = form.property("objectId").toInt();
    owner = form.parentWidget();
    form.done(1);
  });
  klanten.Items()[0]->trigger();
  EXPECT_EQ(klanten.GekozenBrief(), brieven[0]);
  EXPECT_EQ(brief, 501);
  EXPECT_EQ(object, 77);
  EXPECT_EQ(owner, &window);
  EXPECT_TRUE(runner.Done());
}

TEST_F(MenuInitTest, ADocumentMenuOpensTheLettersFolderOrSaysItCannotBeMade) {
  brieven[0]->SetDefaultDir("klanten");
  // The base folder ends in a slash here and has none in the first test; the expected path below
  // still holds a single slash before "klanten".
  TKlantenDocMenuInit docs(brieven, false, &window, dir.Path() + "/");
  docs.BuildMenu(&menu, 0);
  std::vector<TBrief*> gemeld;
  docs.OnNotify = [&](TBrief* b) { gemeld.push_back(b); };
  std::string geopendIn;
  docs.KiesBestand = [&](const std::string& map) {
    geopendIn = map;
    return map + "/lijst.rtf";
  };
  std::string bestand;
  // Starts as true, so that the false expected below has to come from the handler.
  bool metProject = true;
  runner.Then([&](QDialog& form) {
    bestand = form.property("bestand").toString().toStdString();
    metProject = form.property("metProject").toBool();
    form.done(1);
  });
  docs.Items()[0]->trigger();
  EXPECT_EQ(gemeld, std::vector<TBrief*>{brieven[0]});
  EXPECT_EQ(geopendIn, dir.Path() + "/klanten");
  EXPECT_TRUE(std::filesystem::is_directory(geopendIn)) << "made when missing";
  EXPECT_EQ(bestand, geopendIn + "/lijst.rtf");
  EXPECT_FALSE(metProject);

  // A folder that cannot be made (a file stands in its way): the message,
  // and no dialog.
  dir.WriteFile("bezet", "x");
  // "bezet" is an ordinary file, so no folder can be made beneath it.
  brieven[0]->SetDefaultDir("bezet/klanten");
  // Emptied because the first trigger filled it; if it is still empty afterwards, the file choice
  // was not reached.
  geopendIn.clear();
  docs.Items()[0]->trigger();
  EXPECT_EQ(geopendIn, "");
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{"Kan de directory " + dir.Path() +
                                                                "/bezet/klanten niet maken"});
  EXPECT_TRUE(runner.Done());
}

}  // namespace
