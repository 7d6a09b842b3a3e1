// The one name-and-address editor as a user meets it in two windows, the
// supplier window and its contact-person dialog: typed address texts reach
// the object, a phone number its rule refuses comes back with the message
// and leaves the stored number, a good one is kept; the supplier window puts
// the postcode in capitals as the settings ask.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "DataAccess/sessionInstallFixture.h"
#include "UI/relaties/contactPersoonFormU.h"
#include "UI/relaties/producentenFormU.h"
#include "UI/uiTestSupport.h"
#include "classes/producentU.h"

namespace {

class NawEditor : public TSessionInstallTest {
 protected:
  NawEditor() {
    TestApp();
    Create().Initialize();
  }
  Tproducent* SessieProducent(const std::string& naam) {
    for (Tproducent* p : ZylSession().Producenten())
      if (p->GetName() == naam) return p;
    return nullptr;
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  // Types the text over what the edit holds and leaves it with Tab.
  static void Typ(QLineEdit* edit, const char* tekst) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QString::fromUtf8(tekst));
    QTest::keyClick(edit, Qt::Key_Tab);
  }
  // The typing both windows get: an address, then a refused and a good
  // phone number; what the object holds meanwhile is read through stored.
  void TypAdresEnTelefoon(QWidget& venster, QLineEdit* straat, QLineEdit* postcode,
                          QLineEdit* telefoon, const std::function<std::string()>& opgeslagen) {
    venster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&venster));
    Typ(straat, "Kerkstraat 1");
    Typ(postcode, "3511 ab");
    const std::string was = opgeslagen();
    const size_t voor = Meldingen().size();
    Typ(telefoon, "030-12a");
    ASSERT_EQ(Meldingen().size(), voor + 1);
    EXPECT_NE(Meldingen().back().find("is geen telefoonnummer"), std::string::npos)
        << Meldingen().back();
    EXPECT_EQ(telefoon->text().toStdString(), "030-12a");
    EXPECT_EQ(opgeslagen(), was);
    Typ(telefoon, "030 1234567");
    EXPECT_EQ(Meldingen().size(), voor + 1);
  }
  TScriptedRunner runner;
};

TEST_F(NawEditor, TypedAddressAndPhoneReachTheSupplierAndItsContactPerson) {
  ZylSession().Settings().SetFlag(settingsoffset::PostcodeHoofdletters, true);
  TProducentenForm form;
  runner.Then([&](QDialog&) {
    for (Tproducent* p : form.Kopieen())
      if (p->GetName() == "Verfmakerij De Kwast") form.SelectCopy(p);
    TypAdresEnTelefoon(form, form.edStraat, form.edPostcode, form.edTelefoon,
                       [&] { return form.CurrentCopy()->GetTelefoon(); });
    EXPECT_EQ(form.edPostcode->text().toStdString(), "3511 AB");
    form.ToonContactPersoonInfo->trigger();
    form.Sluit->trigger();
  });
  runner.Then([&](QDialog& d) {
    auto& c = dynamic_cast<TContactPersoonForm&>(d);
    TypAdresEnTelefoon(c, c.edStraat, c.edPostcode, c.edTelefoon,
                       [&] { return form.CurrentCopy()->GetContactPersoon()->GetTelefoon(); });
    c.Sluit->trigger();
  });
  EXPECT_EQ(form.Execute(nullptr, false), 1);
  Tproducent* kwast = SessieProducent("Verfmakerij De Kwast");
  ASSERT_NE(kwast, nullptr);
  EXPECT_EQ(kwast->GetStraat(), "Kerkstraat 1");
  EXPECT_EQ(kwast->GetPostcode(), "3511 AB");
  EXPECT_EQ(kwast->GetTelefoon(), "030 1234567");
  const TContactPersoon* persoon = kwast->GetContactPersoon();
  EXPECT_EQ(persoon->GetStraat(), "Kerkstraat 1");
  // The contact-person dialog keeps what is typed: no capitals there.
  EXPECT_EQ(persoon->GetPostcode(), "3511 ab");
  EXPECT_EQ(persoon->GetTelefoon(), "030 1234567");
}

}  // namespace
