// Every text edit a window stores in the databases takes no more than its
// column holds in the delivered schema: the windows' edits with the columns
// each is stored in (a customer's field also in the projects' copy), typed
// into as a painter types, letters such as ß counting two. Every other edit
// of those windows holds no stored text (a number, a search, the company
// details of the ini file), so an edit added later without its column
// fails here.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>
#include <functional>
#include <memory>
#include <set>

#include "DataAccess/sessionInstallFixture.h"
#include "DataAccess/zylSchema.h"
#include "UI/archive/fotoFormU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/calc/kortingFormU.h"
#include "UI/calc/toeslagFormsU.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/master/geenGlasFormU.h"
#include "UI/project/klantFormU.h"
#include "UI/project/projectInfoFormU.h"
#include "UI/relaties/contactPersoonFormU.h"
#include "UI/relaties/editFactuurAdresFormU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/relaties/personeelFormU.h"
#include "UI/relaties/producentenFormU.h"
#include "UI/settings/licentieHouderFormU.h"
#include "UI/systemen/systeemDialogenU.h"
#include "UI/uiTestSupport.h"
#include "UI/verbruik/meerwerkVerbruikFormU.h"
#include "UI/wizard/werkadresformU.h"
#include "compon/kolomLengteU.h"

namespace {

// An edit and the columns ("table.field") it is stored in.
struct TOpgeslagen {
  QLineEdit* edit;
  std::vector<std::string> kolommen;
  int voor = 0;  // bytes of a prefix stored in front of it
};

struct TVenster {
  std::unique_ptr<QWidget> venster;
  std::vector<TOpgeslagen> opgeslagen;
  std::vector<QLineEdit*> zonderKolom;  // edits that hold no stored text
  // Of the stored edits, those whose text its rule judges whole (a phone
  // number, an e-mail address, a code: a part of it is another value).
  std::set<QLineEdit*> heel;
};

// A customer's field in its own table and in the projects' copy of it.
std::vector<std::string> Klant(const std::string& veld, const std::string& kopie) {
  return {"klant." + veld, "Project." + kopie};
}

// The customer's own fields, the same in the customer file and in a
// project's customer dialog.
template <class F>
std::vector<TOpgeslagen> KlantVelden(F& f) {
  return {{f.edVoorvoegsel, Klant("voorvoegsel", "klVoorvoegsel")},
          {f.edNaam, Klant("naam", "klNaam")},
          {f.edCode, Klant("code", "klCode")},
          {f.edStraat, Klant("straat", "klStraat")},
          {f.edPostcode, Klant("postcode", "klPostcode")},
          {f.edPlaats, Klant("plaats", "klplaats")},
          {f.edLand, Klant("land", "klLand")},
          {f.edTelefoon, Klant("telefoon", "klTelefoon")},
          {f.edTelefoon2, Klant("telefoon2", "klTelefoon2")},
          {f.edFax, Klant("fax", "klFax")},
          {f.edMobiel, Klant("mobiel", "klMobiel")},
          {f.edPostbus, Klant("postbus", "klPostbus")},
          {f.edPostcodePostbus, Klant("postcodePostbus", "klPostcodePostbus")},
          {f.edEmail, Klant("email", "klEmail")}};
}

// The customer's fields judged whole.
template <class F>
std::set<QLineEdit*> KlantHeel(F& f) {
  return {f.edCode, f.edTelefoon, f.edTelefoon2, f.edFax, f.edMobiel, f.edEmail};
}

// The bytes the schema gives the columns (the smallest), less a prefix.
int SchemaBytes(const TOpgeslagen& o) {
  int bytes = 1 << 30;
  for (const std::string& kolom : o.kolommen) {
    const size_t punt = kolom.find('.');
    const TSchemaTable* tabel = FindSchemaTable(kZyl2, kolom.substr(0, punt));
    EXPECT_NE(tabel, nullptr) << kolom;
    if (tabel == nullptr) return 0;
    const TSchemaField* veld = tabel->FindField(kolom.substr(punt + 1));
    EXPECT_NE(veld, nullptr) << kolom;
    if (veld == nullptr) return 0;
    EXPECT_EQ(veld->type, TSchemaType::String) << kolom;
    bytes = std::min(bytes, veld->size);
  }
  return bytes - o.voor;
}

// The window F, made, with its edits listed by vul.
template <class F>
void Voeg(std::vector<TVenster>& v, const std::function<void(F&, TVenster&)>& vul) {
  auto f = std::make_unique<F>();
  TVenster w;
  vul(*f, w);
  w.venster = std::move(f);
  v.push_back(std::move(w));
}

std::vector<TVenster> Vensters() {
  std::vector<TVenster> v;
  Voeg<TKlantenForm>(v, [](TKlantenForm& f, TVenster& w) {
    w.opgeslagen = KlantVelden(f);
    w.opgeslagen.push_back({f.edBTWNr, Klant("btwnr", "klBtwNr")});
    w.zonderKolom = {f.zoek->edSearch};
    w.heel = KlantHeel(f);
    w.heel.insert(f.edBTWNr);
  });
  Voeg<TeditFactuurAdresForm>(v, [](TeditFactuurAdresForm& f, TVenster& w) {
    w.opgeslagen = {{f.edVoorvoegsel, Klant("FktVoorvoegsel", "klFktVoorvoegsel")},
                    {f.edNaam, Klant("FktNaam", "klFktNaam")},
                    {f.edStraat, Klant("fktStraat", "klFktStraat")},
                    {f.edPostbus, Klant("fktPostbus", "klFktPostbus")},
                    {f.edPostcode, Klant("fktPostcode", "klFktPostcode")},
                    {f.edPlaats, Klant("fktPlaats", "klFktPlaats")},
                    {f.edLand, Klant("fktLand", "klFktLand")},
                    {f.edPostcodePostbus, Klant("fktPostcodePostbus", "klFktPostcodePostbus")}};
  });
  Voeg<TklantForm>(v, [](TklantForm& f, TVenster& w) {
    w.opgeslagen = KlantVelden(f);
    w.opgeslagen.insert(
        w.opgeslagen.end(),
        {{f.edBTWnr, Klant("btwnr", "klBtwNr")},
         {f.edFktVoorvoegsel, Klant("FktVoorvoegsel", "klFktVoorvoegsel")},
         {f.edFktNaam, Klant("FktNaam", "klFktNaam")},
         {f.edFktStraat, Klant("fktStraat", "klFktStraat")},
         {f.edFktPostbus, Klant("fktPostbus", "klFktPostbus")},
         {f.edFktPostcodePostbus, Klant("fktPostcodePostbus", "klFktPostcodePostbus")},
         {f.edFktPostcode, Klant("fktPostcode", "klFktPostcode")},
         {f.edFktPlaats, Klant("fktPlaats", "klFktPlaats")},
         {f.edFktLand, Klant("fktLand", "klFktLand")}});
    w.heel = KlantHeel(f);
    w.heel.insert(f.edBTWnr);
  });
  Voeg<TpersoneelForm>(v, [](TpersoneelForm& f, TVenster& w) {
    w.opgeslagen = {{f.edVoorvoegsel, {"personeel.voorvoegsel"}},
                    {f.edNaam, {"personeel.naam"}},
                    {f.edStraat, {"personeel.straat"}},
                    {f.edPostcode, {"personeel.postcode"}},
                    {f.edPlaats, {"personeel.plaats"}},
                    {f.edLand, {"personeel.land"}},
                    {f.edTelefoon, {"personeel.telefoon"}},
                    {f.edTelefoon2, {"personeel.telefoon2"}},
                    {f.edFax, {"personeel.fax"}},
                    {f.edMobiel, {"personeel.mobiel"}},
                    {f.edEmail, {"personeel.email"}},
                    {f.edSofi, {"personeel.sofinummer"}}};
    w.zonderKolom = {f.zoek->edSearch, f.edInkoop, f.edVerkoop, f.edWerktijdPerWeekUren,
                     f.edWerktijdPerWeekMinuten};
    w.heel = {f.edTelefoon, f.edTelefoon2, f.edFax, f.edMobiel, f.edEmail};
  });
  Voeg<TProducentenForm>(v, [](TProducentenForm& f, TVenster& w) {
    w.opgeslagen = {
        {f.edNaam, {"producent.naam"}},           {f.edStraat, {"producent.straat"}},
        {f.edPostcode, {"producent.postcode"}},   {f.edPlaats, {"producent.plaats"}},
        {f.edLand, {"producent.land"}},           {f.edTelefoon, {"producent.telefoon"}},
        {f.edTelefoon2, {"producent.telefoon2"}}, {f.edFax, {"producent.fax"}},
        {f.edPostbus, {"producent.postbus"}},     {f.edEmail, {"producent.email"}}};
    w.zonderKolom = {f.zoek->edSearch};
    w.heel = {f.edTelefoon, f.edTelefoon2, f.edFax, f.edEmail};
  });
  Voeg<TContactPersoonForm>(v, [](TContactPersoonForm& f, TVenster& w) {
    w.opgeslagen = {{f.edVoorvoegsel, {"producent.contVoorv"}},
                    {f.edNaam, {"producent.contNaam"}},
                    {f.edStraat, {"producent.contStraat"}},
                    {f.edPostcode, {"producent.contPostcode"}},
                    {f.edPlaats, {"producent.contPlaats"}},
                    {f.edTelefoon, {"producent.contTelefoon"}},
                    {f.edTelefoon2, {"producent.contTelefoon2"}},
                    {f.edMobiel, {"producent.contMobiel"}},
                    {f.edFax, {"producent.contFax"}},
                    {f.edEmail, {"producent.contEmail"}},
                    {f.edPostbus, {"producent.contPostbus"}}};
    w.heel = {f.edTelefoon, f.edTelefoon2, f.edMobiel, f.edFax, f.edEmail};
  });
  Voeg<TprojectInfoForm>(v, [](TprojectInfoForm& f, TVenster& w) {
    w.opgeslagen = {{f.edOmschrijving, {"Project.Omschrijving"}},
                    {f.edTelefoon, {"Project.telefoon"}},
                    {f.edStraat, {"Project.Straat"}},
                    {f.edPostcode, {"Project.Postcode"}},
                    {f.edPlaats, {"Project.plaats"}},
                    {f.edLand, {"Project.land"}},
                    {f.edContactpersoon, {"Project.contactpersoon"}},
                    {f.edContactTel, {"Project.contactpersoonTel"}},
                    {f.edContactEmail, {"Project.contactPersoonEmail"}}};
    // The code names the project's folder: shown, not changed here.
    w.zonderKolom = {f.edProjectCode, f.edInkoop,   f.edVerkoop,
                     f.edExtraMarge,  f.edMinEnkel, f.edMinDubbel};
    w.heel = {f.edTelefoon, f.edContactTel, f.edContactEmail};
  });
  Voeg<TwerkAdresForm>(v, [](TwerkAdresForm& f, TVenster& w) {
    w.opgeslagen = {{f.Edit(TwerkAdresForm::Straat), {"Project.Straat"}},
                    {f.Edit(TwerkAdresForm::Postcode), {"Project.Postcode"}},
                    {f.Edit(TwerkAdresForm::Plaats), {"Project.plaats"}},
                    {f.Edit(TwerkAdresForm::Land), {"Project.land"}},
                    {f.Edit(TwerkAdresForm::Telefoon), {"Project.telefoon"}},
                    {f.Edit(TwerkAdresForm::Contact), {"Project.contactpersoon"}},
                    {f.Edit(TwerkAdresForm::ContactTel), {"Project.contactpersoonTel"}},
                    {f.Edit(TwerkAdresForm::ContactEmail), {"Project.contactPersoonEmail"}},
                    {f.Edit(TwerkAdresForm::Omschrijving), {"Project.Omschrijving"}}};
    w.heel = {f.Edit(TwerkAdresForm::Telefoon), f.Edit(TwerkAdresForm::ContactTel),
              f.Edit(TwerkAdresForm::ContactEmail)};
  });
  Voeg<TGeenGlasForm>(v, [](TGeenGlasForm& f, TVenster& w) {
    w.opgeslagen = {{f.edNaam, {"Artikel.NAAM"}}, {f.edKleur, {"Artikel.kleur"}}};
    w.zonderKolom = {f.edInkoop, f.edPercVerkoop};
  });
  Voeg<TFotoForm>(v, [](TFotoForm& f, TVenster& w) {
    w.opgeslagen = {{f.Bijschrift(), {"foto.bijschrift"}}};
  });
  Voeg<TredenKortingForm>(v, [](TredenKortingForm& f, TVenster& w) {
    w.opgeslagen = {{f.RedenEdit(), {"Project.redenkorting"}}};
  });
  Voeg<TnewSessionToeslagForm>(v, [](TnewSessionToeslagForm& f, TVenster& w) {
    w.opgeslagen = {{f.NaamEdit(), {"gebruikerToeslag.naam", "offerteToeslag.naam"}}};
  });
  Voeg<TnewToeslagForm>(v, [](TnewToeslagForm& f, TVenster& w) {
    w.opgeslagen = {{f.NaamEdit(), {"offerteToeslag.naam"}}};
    // The kinds' percentages and amounts.
    for (QLineEdit* e : f.findChildren<QLineEdit*>())
      if (e != f.NaamEdit()) w.zonderKolom.push_back(e);
  });
  Voeg<TNieuwSysteemForm>(v, [](TNieuwSysteemForm& f, TVenster& w) {
    // The code follows a one-letter prefix in its column.
    w.opgeslagen = {{f.edCode, {"Systeem.code"}, 1}, {f.edOmschrijving, {"Systeem.kortTekst"}}};
    w.heel = {f.edCode};
  });
  Voeg<TeditSysteemForm>(v, [](TeditSysteemForm& f, TVenster& w) {
    w.opgeslagen = {{f.edCode, {"Systeem.code"}}, {f.edOmschrijving, {"Systeem.kortTekst"}}};
    w.heel = {f.edCode};
  });
  Voeg<TkopieerSysteemForm>(v, [](TkopieerSysteemForm& f, TVenster& w) {
    w.opgeslagen = {{f.edCode, {"Systeem.code"}}, {f.edBeschrijving, {"Systeem.kortTekst"}}};
    w.heel = {f.edCode};
  });
  Voeg<TeditProfielForm>(v, [](TeditProfielForm& f, TVenster& w) {
    w.opgeslagen = {{f.edMenu, {"Profiel.naam"}}, {f.edOmschrijving, {"Profiel.omschrijving"}}};
  });
  Voeg<TmeerwerkVerbruikForm>(v, [](TmeerwerkVerbruikForm& f, TVenster& w) {
    w.opgeslagen = {{f.edMwAangenomenRegel, {"Project.mwAangenomenRgl"}}};
    w.zonderKolom = {f.edMwAangenomenBedrag,
                     f.findChild<QLineEdit*>(QStringLiteral("edWinstPerc"))};
  });
  // The company details are kept in an ini file: no edit has a column.
  Voeg<TLicentieHouderForm>(v, [](TLicentieHouderForm& f, TVenster& w) {
    for (const char* key :
         {"voorVoegsel", "naam", "straat", "postbus", "postcode", "plaats", "telefoon", "mobiel",
          "fax", "email", "btwnummer", "kvkNummer", "rekeningnummer", "G_Rekening"})
      w.zonderKolom.push_back(f.Veld(key));
  });
  return v;
}

// The edits a user types a text into: not read-only, not the editor inside a
// date picker or a combo box.
std::vector<QLineEdit*> TypEdits(QWidget* venster) {
  std::vector<QLineEdit*> edits;
  for (QLineEdit* e : venster->findChildren<QLineEdit*>()) {
    QWidget* ouder = e->parentWidget();
    if (e->isReadOnly() || qobject_cast<QAbstractSpinBox*>(ouder) != nullptr ||
        qobject_cast<QComboBox*>(ouder) != nullptr)
      continue;
    edits.push_back(e);
  }
  return edits;
}

class KolomLengtes : public TSessionInstallTest {
 protected:
  KolomLengtes() {
    TestApp();
    Create().Initialize();
  }
};

TEST_F(KolomLengtes, EveryStoredTextEditTakesWhatItsColumnHolds) {
  for (TVenster& w : Vensters()) {
    QWidget* venster = w.venster.get();
    SCOPED_TRACE(venster->metaObject()->className());
    std::set<QLineEdit*> bekend(w.zonderKolom.begin(), w.zonderKolom.end());
    for (const TOpgeslagen& o : w.opgeslagen) {
      SCOPED_TRACE(o.kolommen.front());
      ASSERT_NE(o.edit, nullptr);
      bekend.insert(o.edit);
      // The columns the window gave the edit are the ones it is stored in.
      const std::vector<std::string> gegeven = KolommenVan(o.edit);
      ASSERT_EQ(gegeven.size(), o.kolommen.size());
      for (size_t i = 0; i < gegeven.size(); ++i)
        EXPECT_TRUE(SameName(gegeven[i], o.kolommen[i])) << gegeven[i];
      const int bytes = SchemaBytes(o);
      EXPECT_EQ(KolomLengte(o.edit), bytes);
      // Typed past it, the text stops at the column's end; ß counts two. A
      // text judged whole is kept as typed, for its rule to refuse whole.
      const bool heel = w.heel.count(o.edit) == 1;
      o.edit->setEnabled(true);
      o.edit->clear();
      QTest::keyClicks(o.edit, QString(bytes + 5, QLatin1Char('x')));
      EXPECT_EQ(o.edit->text().toUtf8().size(), heel ? bytes + 5 : bytes);
      o.edit->clear();
      QTest::keyClicks(o.edit, QString(bytes, QChar(0xDF)));
      EXPECT_EQ(o.edit->text().toUtf8().size(), heel ? 2 * bytes : bytes - bytes % 2);
    }
    for (QLineEdit* e : w.zonderKolom)
      EXPECT_EQ(KolomLengte(e), 0) << e->objectName().toStdString();
    // An edit of the window in neither list is a stored text without its
    // column.
    for (QLineEdit* e : TypEdits(venster))
      EXPECT_TRUE(bekend.count(e) == 1) << "edit zonder kolom: " << e->objectName().toStdString();
  }
}

}  // namespace
