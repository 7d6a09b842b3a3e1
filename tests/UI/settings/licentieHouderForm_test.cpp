// The dialog of the company's own details on a started demo session, as a
// user types into it: what the check refuses keeps the dialog open on the
// field with its message, saved details go to userData.ini key by key and
// into the session's details the letters read, "Afbreken" changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "UI/main/core/mainSessionFixture.h"
#include "UI/settings/licentieHouderFormU.h"
#include "UI/uiTestSupport.h"
#include "platform/iniFile.h"

namespace {

class LicentieHouderFormTest : public TMainSessionTest {
 protected:
  LicentieHouderFormTest() {
    TestApp();
    // The address the first use gave.
    ui->answers["AskEmail"] = mrOk;
    ui->adres = "kwast@example.org";
    ZylSession().GetLicentieHouder();
    ui->calls.clear();
  }
  static void Typ(TLicentieHouderForm& f, const std::string& key, const char* tekst) {
    QLineEdit* edit = f.Veld(key);
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(tekst));
  }
  std::string Bestand() const { return settingsDir + "/userData.ini"; }

  TScriptedRunner runner;
};

TEST_F(LicentieHouderFormTest, TheCheckKeepsTheDialogOnTheFieldAndOkSavesEveryField) {
  runner.Then([this](QDialog& d) {
    auto& f = static_cast<TLicentieHouderForm&>(d);
    EXPECT_EQ(f.Veld("email")->text(), "kwast@example.org");
    Typ(f, "naam", "Schildersbedrijf De Kwast");
    Typ(f, "straat", "Verfstraat 1");
    Typ(f, "postcode", "3511 ab");
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
    // Refused: the place is missing.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ui->CallsOf("ShowMessage"), std::vector<std::string>{"De plaats mag niet leeg zijn"});
    EXPECT_EQ(QApplication::focusWidget(), f.Veld("plaats"));
    QTest::keyClicks(f.Veld("plaats"), "Utrecht");
    Typ(f, "telefoon", "030-12345ab");
    QTest::keyClick(f.Veld("telefoon"), Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ui->CallsOf("ShowMessage").back().substr(0, 10), "Telefoon: ");
    EXPECT_EQ(QApplication::focusWidget(), f.Veld("telefoon"));
    // Nothing is saved while the dialog refuses.
    EXPECT_TRUE(ZylSession().GetLicentieHouder().GetName().empty());
    Typ(f, "telefoon", "030-1234567");
    Typ(f, "voorVoegsel", "Fa.");
    Typ(f, "postbus", "12");
    Typ(f, "mobiel", "06-12345678");
    Typ(f, "fax", "030-7654321");
    Typ(f, "btwnummer", "NL123456782B01");
    Typ(f, "rekeningnummer", "NL91ABNA0417164300");
    Typ(f, "G_Rekening", "NL02ABNA0123456789");
    // A chamber-of-commerce number is eight digits.
    Typ(f, "kvkNummer", "12ab");
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(ui->CallsOf("ShowMessage").back(),
              "KvK-nummer: Het KvK-nummer '12ab' moet uit 8 cijfers bestaan");
    EXPECT_EQ(QApplication::focusWidget(), f.Veld("kvkNummer"));
    EXPECT_TRUE(ZylSession().GetLicentieHouder().GetName().empty());
    Typ(f, "kvkNummer", "30123456");
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
  });
  TLicentieHouderForm form;
  EXPECT_EQ(form.ExecuteBedrijfsgegevens(false), mrOk);
  EXPECT_TRUE(runner.Done());

  // Postcodes are typed in capitals in a new installation.
  const TIniFile ini(Bestand());
  const std::pair<const char*, const char*> opgeslagen[] = {
      {"voorVoegsel", "Fa."},
      {"naam", "Schildersbedrijf De Kwast"},
      {"straat", "Verfstraat 1"},
      {"postbus", "12"},
      {"postcode", "3511 AB"},
      {"plaats", "UTRECHT"},
      {"telefoon", "030-1234567"},
      {"mobiel", "06-12345678"},
      {"fax", "030-7654321"},
      {"email", "kwast@example.org"},
      {"btwnummer", "NL123456782B01"},
      {"kvkNummer", "30123456"},
      {"rekeningnummer", "NL91ABNA0417164300"},
      {"G_Rekening", "NL02ABNA0123456789"}};
  for (const auto& [key, tekst] : opgeslagen)
    EXPECT_EQ(ini.ReadString("licentie", key, "?"), tekst) << key;
  TLicentieHouder& houder = ZylSession().GetLicentieHouder();
  EXPECT_EQ(houder.GetName(), "Schildersbedrijf De Kwast");
  EXPECT_EQ(houder.GetKvkNummer(), "30123456");

  // "Afbreken" leaves the file and the session's details as they were.
  const std::string voor = ReadWholeFile(Bestand());
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TLicentieHouderForm&>(d);
    EXPECT_EQ(f.Veld("naam")->text(), "Schildersbedrijf De Kwast");
    Typ(f, "naam", "Ander bedrijf");
    QTest::mouseClick(f.CancelButton(), Qt::LeftButton);
  });
  TLicentieHouderForm opnieuw;
  EXPECT_EQ(opnieuw.ExecuteBedrijfsgegevens(false), mrCancel);
  EXPECT_EQ(ReadWholeFile(Bestand()), voor);
  EXPECT_EQ(houder.GetName(), "Schildersbedrijf De Kwast");
}

// The postcode and the place in capitals as a new installation types them:
// a ß becomes SS and what is typed after it stays after it.
TEST_F(LicentieHouderFormTest, ThePostcodeAndPlaceStoreTheirCapitalsAsShown) {
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TLicentieHouderForm&>(d);
    Typ(f, "naam", "Malerbetrieb Schmidt");
    Typ(f, "straat", "Bahnhofstraße 12");
    Typ(f, "postcode", "Gießen");
    Typ(f, "plaats", "Gießen-Weißenfels");
    EXPECT_EQ(f.Veld("postcode")->text().toStdString(), "GIESSEN");
    EXPECT_EQ(f.Veld("plaats")->text().toStdString(), "GIESSEN-WEISSENFELS");
    QTest::mouseClick(f.OkButton(), Qt::LeftButton);
  });
  TLicentieHouderForm form;
  EXPECT_EQ(form.ExecuteBedrijfsgegevens(false), mrOk);
  const TIniFile ini(Bestand());
  EXPECT_EQ(ini.ReadString("licentie", "postcode", "?"), "GIESSEN");
  EXPECT_EQ(ini.ReadString("licentie", "plaats", "?"), "GIESSEN-WEISSENFELS");
}

}  // namespace
