// Operations on sets of rows through tempIds: deleting by ids, archiving
// projects, removing the profile lines of articles, pointing references at
// another article; tempIds is empty after each, also after a failure; the
// highest number in the stored codes.
#include <gtest/gtest.h>

#include "All/Intlist.h"
#include "All/log.h"
#include "DataAccess/catalogusLoaderU.h"
#include "classes/artikelU.h"
#include "classes/projectU.h"
#include "common/childProcess.h"
#include "dataAccessFixture.h"
#include "testSessionCatalogus.h"

namespace {

class IdLijsten : public TDataAccessTest {
 protected:
  IdLijsten() : TDataAccessTest(true), oldSession_(gSessionRoles) {
    gSessionRoles = SessionRolesOf(catalogus);
  }
  ~IdLijsten() override { gSessionRoles = oldSession_; }

  // Rows of zyl2 with only the named integer fields (the id first).
  void Rij(const std::string& table, const std::vector<std::pair<std::string, int>>& ints,
           const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    auto t = Table(zyl2, table);
    t->Open();
    t->Append();
    for (const auto& [field, value] : ints)
      t->FieldByName(field).SetAsInteger(value);
    for (const auto& [field, value] : texts)
      t->FieldByName(field).SetAsString(value);
    t->Post();
    t->Close();
  }
  int Waarde(const std::string& table, int id, const std::string& field) {
    auto t = Table(zyl2, table);
    t->Open();
    int value = -99;
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByName("id").AsInteger() == id) value = t->FieldByName(field).AsInteger();
    t->Close();
    return value;
  }
  bool Gearchiveerd(int id) {
    auto t = Table(zyl2, "project");
    t->Open();
    bool value = false;
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByName("id").AsInteger() == id) value = t->FieldByName("archief").AsBoolean();
    t->Close();
    return value;
  }

  TTestSessionCatalogus catalogus;
  TStrLiLogger logger;

 private:
  TSessionRoles oldSession_;
};

TEST_F(IdLijsten, DeletingByIdsCountsWhatWentAndLogsItsThreeLines) {
  TKluisData& data = Open();
  for (int id : {11, 12, 13})
    Rij("foto", {{"id", id}, {"project", 1}});
  struct TCase {
    TIntList ids;
    int deleted;
    std::vector<std::string> log;
  } cases[] = {
      {{},
       0,
       {"Potentieel zijn er 0 records te wissen in tabel foto",
        "Het gaat om de records met ids:  ", "Er zijn 0 records gewist in tabel foto"}},
      {{11, 99, 13},
       2,
       {"Potentieel zijn er 3 records te wissen in tabel foto",
        "Het gaat om de records met ids: 11,99,13 ", "Er zijn 2 records gewist in tabel foto"}},
  };
  for (TCase& c : cases) {
    logger.ClearLines();
    EXPECT_EQ(data.DeleteByIds("foto", kZyl2, c.ids, &logger), c.deleted);
    EXPECT_EQ(logger.Lines().ToVector(), c.log);
    EXPECT_EQ(RowCount(zyl2, "tempIds"), 0);
  }
  EXPECT_EQ(RowCount(zyl2, "foto"), 1);
  EXPECT_EQ(data.DeleteByIds("foto", kZyl2, {12}, nullptr), 1);

  // A list longer than the log line shows only its first part.
  TIntList veel;
  for (int i = 0; i < 100; ++i)
    veel.Add(100000 + i);
  logger.ClearLines();
  data.DeleteByIds("foto", kZyl2, veel, &logger);
  EXPECT_LE(logger.Lines()[1].size(),
            std::string("Het gaat om de records met ids:  ").size() + 255);
  EXPECT_EQ(RowCount(zyl2, "tempIds"), 0);
}

TEST_F(IdLijsten, AFailingStatementLeavesTempIdsEmptyAndTheRowsInPlace) {
  TKluisData& data = Open();
  Rij("foto", {{"id", 21}, {"project", 1}});
  // tempIds itself has no id column: the statement fails.
  EXPECT_NE(ErrorOf([&] { data.DeleteByIds("tempIds", kZyl2, {21}, nullptr); }), "");
  EXPECT_EQ(RowCount(zyl2, "tempIds"), 0);
  EXPECT_EQ(RowCount(zyl2, "foto"), 1);
  // The next operation finds tempIds free again.
  EXPECT_EQ(data.DeleteByIds("foto", kZyl2, {21}, nullptr), 1);
}

TEST_F(IdLijsten, TwoRunningProgramsNeverMixTheirIdsInTempIds) {
  // Each program deletes its own photos five at a time; ids of the other
  // program in tempIds would take the other's rows along.
  constexpr int kPerProgramma = 60;
  constexpr int kPerKeer = 5;
  for (int id = 1; id <= 2 * kPerProgramma; ++id)
    Rij("foto", {{"id", id}, {"project", 1}});
  // How many calls deleted another number than their own ids.
  auto wis = [](TKluisData& data, int eerste) {
    int fout = 0;
    for (int start = eerste; start < eerste + kPerProgramma; start += kPerKeer) {
      TIntList ids;
      for (int id = start; id < start + kPerKeer; ++id)
        ids.Add(id);
      if (data.DeleteByIds("foto", kZyl2, ids, nullptr) != kPerKeer) ++fout;
    }
    return fout;
  };
  TChildProcess other([&](TChildChannel& ch) {
    try {
      TKluisData& data = Open();
      ch.Send('r');
      ch.Receive();
      return wis(data, kPerProgramma + 1) == 0 ? 0 : 1;
    } catch (const std::exception&) {
      return 2;
    }
  });
  TKluisData& data = Open();
  ASSERT_EQ(other.Receive(), 'r');
  other.Send('g');
  EXPECT_EQ(wis(data, 1), 0);
  EXPECT_EQ(other.Wait(), 0);
  EXPECT_EQ(RowCount(zyl2, "foto"), 0);
  EXPECT_EQ(RowCount(zyl2, "tempIds"), 0);
}

TEST_F(IdLijsten, OnlyStoredProjectsGoIntoTheArchive) {
  TKluisData& data = Open();
  for (int id : {31, 32, 33})
    Rij("project", {{"id", id}});
  TIdListO projecten;
  for (int id : {31, 33, -1}) {
    auto* p = new TEmptyProject;
    p->SetID(id);
    projecten.Add(p);
  }
  EXPECT_EQ(data.ArchiveerProjecten(projecten), 2);
  EXPECT_TRUE(Gearchiveerd(31));
  EXPECT_FALSE(Gearchiveerd(32));
  EXPECT_TRUE(Gearchiveerd(33));
  TIdListO nieuw;
  nieuw.Add(new TEmptyProject);
  EXPECT_EQ(data.ArchiveerProjecten(nieuw), 0);
  EXPECT_EQ(RowCount(zyl2, "tempIds"), 0);
}

TEST_F(IdLijsten, ProfileLinesOfArticlesGoWithTheirRealCountAndALogLineEach) {
  TKluisData& data = Open();
  catalogus.SetStandaardLengteEenheidId(2);
  LoadCatalogusLijsten(data, catalogus);
  // The demo profile "Standaard" names 304, 301, 302 and 303.
  TIdListO artikelen;
  for (int id : {301, 303}) {
    auto* a = new TArtikel(id, true);
    artikelen.Add(a);
  }
  int count = -1;
  std::string fout = "x";
  data.RemoveProfielRegelsVanArtikelen(artikelen, &logger, count, fout);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(fout, "");
  EXPECT_EQ(logger.Lines().ToVector(),
            (std::vector<std::string>{
                "Wis in profiel 'Standaard' het artikel met id 301 voor bewerking 'Gronden' op "
                "bouwdeel 'Deur buiten'",
                "Wis in profiel 'Standaard' het artikel met id 303 voor bewerking 'Sausen binnen' "
                "op bouwdeel 'Wand'"}));
  EXPECT_EQ(RowCount(zyl2, "profielRegel"), 2);
  EXPECT_EQ(RowCount(zyl2, "tempIds"), 0);
}

TEST_F(IdLijsten, ReferencesToAnArticleMoveToAnotherWithBothCounts) {
  TKluisData& data = Open();
  Rij("concrArtikel", {{"id", 1}, {"artikel", 301}});
  Rij("concrArtikel", {{"id", 2}, {"artikel", 301}});
  Rij("concrArtikel", {{"id", 3}, {"artikel", 302}});
  Rij("verbruikArtikel", {{"id", 1}, {"artikelID", 301}});
  TArtikel oud(301, true), nieuw(600123, true);
  int verbruik = -1, concr = -1;
  data.ReplaceArtikelId(oud, nieuw, verbruik, concr);
  EXPECT_EQ(verbruik, 1);
  EXPECT_EQ(concr, 2);
  EXPECT_EQ(Waarde("concrArtikel", 2, "artikel"), 600123);
  EXPECT_EQ(Waarde("concrArtikel", 3, "artikel"), 302);
  EXPECT_EQ(Waarde("verbruikArtikel", 1, "artikelID"), 600123);
}

TEST_F(IdLijsten, TheHighestCodeNumberCountsCustomersCopiedIntoProjects) {
  TKluisData& data = Open();
  EXPECT_EQ(data.MaxKlantCodeNummer("K"), -1);
  EXPECT_EQ(data.MaxProjectJaarCodeNummer("P"), -1);
  // Codes hold 10 characters; the number is what follows the first 7.
  Rij("klant", {{"id", 1}}, {{"code", "K202610007"}});
  Rij("klant", {{"id", 2}}, {{"code", "K20261000x"}});  // not a number
  Rij("klant", {{"id", 3}}, {{"code", "X202610099"}});  // another prefix
  Rij("klant", {{"id", 4}}, {{"code", "k202610099"}});  // the prefix's case counts
  Rij("project", {{"id", 1}}, {{"klCode", "K202610042"}, {"code", "P2026010"}});
  Rij("project", {{"id", 2}}, {{"code", "P202601101"}, {"klCode", "K2026"}});
  EXPECT_EQ(data.MaxKlantCodeNummer("K"), 42);
  // "P2026010" has exactly 8 characters and counts for nothing.
  EXPECT_EQ(data.MaxProjectDagCodeNummer("P"), 101);
  EXPECT_EQ(data.MaxProjectJaarCodeNummer("P"), 101);
}

}  // namespace
