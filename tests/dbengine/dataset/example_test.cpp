// What the data layer does with the engine, start to end: two database
// folders, an encrypted table, a data thread on a session of its own,
// queries with parameters and the operations on whole tables.
#include <gtest/gtest.h>

#include <thread>

#include "dataSetFixture.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

using Strings = std::vector<std::string>;

class ExampleTest : public TDataSetTest {};

// The password is the test's own; the program hands its setting to the same calls.
const char* const kExamplePassword = "proef-sleutel-2";

TEST_F(ExampleTest, WhatTheDataLayerNeeds) {
  // The second folder, known to the session by a database component's name.
  TTempFolder archiveFolder;
  TKluisDatabase& archive = CreateOwned<TKluisDatabase>(*session);
  archive.SetDatabaseName("Archief");
  archive.SetDirectory(archiveFolder.Path());

  // clients, encrypted, in the archive.
  TKluisTable& clients = Table("clients", "Archief");
  clients.FieldDefs().Add("Nr", ftInteger, 0, true);
  clients.FieldDefs().Add("Naam", ftString, 20);
  clients.FieldDefs().Add("Stad", ftString, 20);
  clients.FieldDefs().Add("Notitie", ftMemo);
  clients.IndexDefs().Add("", "Nr", ixPrimary | ixUnique);
  clients.CreateTable();
  clients.RestructureFieldDefs().Update();
  clients.RestructureIndexDefs().Update();
  clients.AlterTable(0, 0, 0, 0, true, kExamplePassword, "", 512, -1, "", nullptr, "", "", true);
  session->AddPassword(kExamplePassword);
  Fill(clients, {{1, "Bakker", "Breda"}, {2, "Claes", "Delft"}, {3, "De Wit", "Breda"}});
  clients.Last();
  clients.Edit();
  clients.FieldByName("Notitie").SetAsString("alleen 's ochtends bellen");
  clients.Post();
  clients.Close();

  // A data thread reads the archive through a session of its own.
  std::string threadFailure;
  int threadRows = -1;
  std::thread dataThread([&] {
    try {
      TKluisSession data;
      data.SetSessionName(session->SessionName() + "Data");
      data.AddPassword(kExamplePassword);
      TKluisQuery q;
      q.SetSessionName(data.SessionName());
      q.SetDatabaseName(archiveFolder.Path());
      q.SetSQL("SELECT Nr FROM clients WHERE Stad = :stad");
      q.ParamByName("stad").SetAsString("Breda");
      q.Open();
      threadRows = q.RecordCount();
    } catch (const std::exception& e) {
      threadFailure = e.what();
    }
  });

  // A live query with a parameter: walked, a row edited and posted, a memo read.
  TKluisQuery& live = Query("SELECT Nr, Naam, Notitie FROM clients WHERE Stad = :stad", "Archief");
  live.RequestLive = true;
  live.ParamByName("stad").SetAsString("Breda");
  live.Open();
  EXPECT_EQ(Column(live, "Naam"), (Strings{"Bakker", "De Wit"}));
  live.Last();
  EXPECT_EQ(live.FieldByName("Notitie").AsString(), "alleen 's ochtends bellen");
  live.Edit();
  live.FieldByName("Naam").SetAsString("De Wit-Jansen");
  live.Post();
  live.Close();
  clients.Open();
  ASSERT_TRUE(clients.Locate("Nr", int64_t(3)));
  EXPECT_EQ(clients.FieldByName("Naam").AsString(), "De Wit-Jansen");
  clients.Close();

  // ExecSQL with its RowsAffected.
  TKluisQuery& count = Query("SELECT Nr FROM clients WHERE Nr >= :vanaf", "Archief");
  count.ParamByName("vanaf").SetAsInteger(2);
  count.ExecSQL();
  EXPECT_EQ(count.RowsAffected(), 2);
  count.Close();

  dataThread.join();
  EXPECT_EQ(threadFailure, "");
  EXPECT_EQ(threadRows, 2);

  // A table of the first folder, by name and index.
  TKluisTable& jobs = Table("jobs");
  jobs.FieldDefs().Add("Id", ftInteger, 0, true);
  jobs.FieldDefs().Add("Klant", ftInteger);
  jobs.FieldDefs().Add("Omschrijving", ftString, 10);
  jobs.IndexDefs().Add("", "Id", ixPrimary | ixUnique);
  jobs.IndexDefs().Add("ByKlant", "Klant", 0);
  jobs.CreateTable();
  jobs.SetIndexName("ByKlant");
  jobs.Open();
  for (int id : {1, 2, 3}) {
    jobs.Insert();
    jobs.FieldByName("Id").SetAsInteger(id);
    jobs.FieldByName("Klant").SetAsInteger(4 - id);
    jobs.FieldByName("Omschrijving").SetAsString("gevel");
    jobs.Post();
  }
  EXPECT_EQ(Column(jobs, "Id"), (Strings{"3", "2", "1"}));
  jobs.First();
  jobs.Edit();
  jobs.FieldByName("Omschrijving").SetAsString("kozijnen");
  jobs.Post();
  jobs.Edit();
  jobs.FieldByName("Omschrijving").SetAsString("vergeten");
  jobs.Cancel();
  EXPECT_EQ(jobs.FieldByName("Omschrijving").AsString(), "kozijnen");
  jobs.Last();
  jobs.Delete();
  EXPECT_EQ(Column(jobs, "Id"), (Strings{"3", "2"}));
  jobs.Close();

  EXPECT_TRUE(jobs.RepairTable(true));
  jobs.OptimizeTable("", true);
  jobs.SetIndexName("");
  jobs.Open();
  EXPECT_EQ(Column(jobs, "Omschrijving"), (Strings{"gevel", "kozijnen"}));
  jobs.Close();

  // Restructure: Omschrijving wider, the secondary index replaced.
  TRestructureFieldDefs& fields = jobs.RestructureFieldDefs();
  fields.Update();
  fields.Items(size_t(fields.IndexOf("Omschrijving"))).Size = 40;
  TRestructureIndexDefs& indexes = jobs.RestructureIndexDefs();
  indexes.Update();
  indexes.Delete(size_t(indexes.IndexOf("ByKlant")));
  indexes.Add("ByOmschrijving", "Omschrijving", ixCaseInsensitive, 0);
  jobs.AlterTable(0, 0, 0, 0, false, "", "", 512, -1, "", nullptr, "", "", true);
  jobs.SetIndexName("ByOmschrijving");
  jobs.Open();
  jobs.First();
  jobs.Edit();
  jobs.FieldByName("Omschrijving").SetAsString(std::string(40, 'x'));
  jobs.Post();
  EXPECT_EQ(Column(jobs, "Omschrijving"), (Strings{"kozijnen", std::string(40, 'x')}));

  jobs.Close();
  jobs.EmptyTable();
  jobs.Open();
  EXPECT_TRUE(jobs.IsEmpty());
}

}  // namespace
