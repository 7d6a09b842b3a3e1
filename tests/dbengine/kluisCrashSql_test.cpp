// Crash harness over SQL transactions: a child process runs transactions
// over three tables (orders, their lines and a counter) through the SQL
// layer: START TRANSACTION, several inserts, updates and deletes, then COMMIT,
// or ROLLBACK for every seventh. It reports each transaction before it starts
// and each COMMIT or ROLLBACK once it returned. The child is killed with
// SIGKILL at a random moment, or ends itself at the n-th changing disk call.
// A fresh session must then find every reported commit whole, the
// transaction in flight whole or not at all (never one that was to roll
// back), every index of each table showing the same rows, no journal left
// hot, and each table verifying clean. KLUIS_CRASH_KILLS and KLUIS_CRASH_SEED
// as for the cursor harness.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dbengine/crashHarness.h"
#include "dbengine/faultyDisk.h"
#include "dbengine/maintenanceFixture.h"
#include "dbengine/sql/sqlStatement.h"

namespace {

using namespace maint;

void RunSql(TDataDirectory* db, const std::string& sql) {
  TQueryStatement s(db);
  s.Prepare(sql);
  s.Execute();
}

std::vector<int32_t> SelectNumbers(TDataDirectory* db, const std::string& sql) {
  TQueryStatement s(db);
  s.Prepare(sql);
  TDataCursor* c = s.Execute();
  std::vector<int32_t> out;
  TRow r(*c);
  c->SetToBegin();
  while (c->GetNextRecord(r.data()))
    out.push_back(r.Int(1));
  return out;
}

std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);)
    parts.push_back(part);
  return parts;
}

// The three tables as the transactions leave them.
struct TSqlModel {
  std::map<int, std::string> orders;  // Nr -> Klant|Totaal|Notitie
  std::map<int, std::string> lines;   // Id -> OrderNr|Bedrag
  int count = 0, last = 0;            // the counter row

  // One change as the child reports it: "O|nr|klant|memo" (an order, total
  // 0), "L|id|order|amount", "U|nr|total", "X|nr" (an order and its lines
  // deleted), "P|order|delta" (added to each line of the order),
  // "M|nr|memo", "T|k" (the counter counts a transaction, k the last).
  void Apply(const std::string& op) {
    const std::vector<std::string> p = SplitOn(op, '|');
    const auto order = [&](int nr) { return SplitOn(orders.at(nr), '|'); };
    if (p[0] == "O") {
      orders[std::stoi(p[1])] = p[2] + "|0|" + p[3];
    } else if (p[0] == "L") {
      lines[std::stoi(p[1])] = p[2] + "|" + p[3];
    } else if (p[0] == "U") {
      const auto o = order(std::stoi(p[1]));
      orders[std::stoi(p[1])] = o[0] + "|" + p[2] + "|" + o[2];
    } else if (p[0] == "M") {
      const auto o = order(std::stoi(p[1]));
      orders[std::stoi(p[1])] = o[0] + "|" + o[1] + "|" + p[2];
    } else if (p[0] == "X") {
      orders.erase(std::stoi(p[1]));
      std::erase_if(lines, [&](const auto& l) { return SplitOn(l.second, '|')[0] == p[1]; });
    } else if (p[0] == "P") {
      for (auto& [id, line] : lines) {
        const auto l = SplitOn(line, '|');
        if (l[0] == p[1]) line = l[0] + "|" + std::to_string(std::stoi(l[1]) + std::stoi(p[2]));
      }
    } else {
      ++count;
      last = std::stoi(p[1]);
    }
  }
  void ApplyAll(const std::vector<std::string>& ops) {
    for (const std::string& op : ops)
      Apply(op);
  }

  // Every row of the three tables, each table's sorted, as TableRows reads them.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const auto& [nr, rest] : orders)
      rows.push_back("Orders:" + std::to_string(nr) + "|" + rest);
    for (const auto& [id, rest] : lines)
      rows.push_back("Regels:" + std::to_string(id) + "|" + rest);
    rows.push_back("Teller:1|" + std::to_string(count) + "|" + std::to_string(last));
    std::sort(rows.begin(), rows.end());
    return rows;
  }
};

// A table's rows through one of its indexes: every field as text, a memo
// read whole, each row prefixed with the table's name; sorted.
std::vector<std::string> TableRows(TDataDirectory* db, const std::string& table,
                                   const std::string& index) {
  TDataCursor c(db);
  c.SetTableName(table);
  c.Open();
  c.SetIndexName(index);
  TRow r(c);
  std::vector<std::string> rows;
  c.SetToBegin();
  while (c.GetNextRecord(r.data())) {
    std::string row = table + ":";
    for (int p = 1; p <= c.GetFieldCount(); ++p) {
      TFieldDesc f;
      c.GetFieldDesc(p, f);
      if (p > 1) row += "|";
      if (f.Type() == kdtBlob) {
        if (r.IsNull(p)) continue;
        std::string memo(c.OpenBlob(p, r.data()), '\0');
        c.GetBlob(p, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
        c.FreeBlob(p, r.data());
        row += memo;
      } else if (f.Type() == kdtString) {
        row += r.Text(p);
      } else {
        row += std::to_string(r.Int(p));
      }
    }
    rows.push_back(row);
  }
  c.Close();
  std::sort(rows.begin(), rows.end());
  return rows;
}

struct TSqlTable {
  const char* name;
  std::vector<const char*> indexes;  // "" the primary
};
const TSqlTable kSqlTables[] = {
    {"Orders", {"", "ByKlant"}}, {"Regels", {"", "ByOrder"}}, {"Teller", {""}}};

void CreateSqlTables(TDataDirectory* db) {
  RunSql(db,
         "CREATE TABLE Orders (Nr INTEGER, Klant CHAR(20), Totaal INTEGER, Notitie MEMO, "
         "PRIMARY KEY (Nr))");
  RunSql(db, "CREATE INDEX ByKlant ON Orders (Klant)");
  RunSql(db, "CREATE TABLE Regels (Id INTEGER, OrderNr INTEGER, Bedrag INTEGER, PRIMARY KEY (Id))");
  RunSql(db, "CREATE INDEX ByOrder ON Regels (OrderNr)");
  RunSql(db, "CREATE TABLE Teller (Id INTEGER, Waarde INTEGER, Laatste INTEGER, PRIMARY KEY (Id))");
  RunSql(db, "INSERT INTO Teller VALUES (1, 0, 0)");
}

std::string SqlMemo(std::mt19937_64& rng, int k) {
  // From a few words to several BLOB blocks.
  std::string memo = "notitie " + std::to_string(k);
  const int words = int(rng() % 120);
  for (int w = 0; w < words; ++w)
    memo += " woord" + std::to_string(rng() % 50);
  return memo;
}

// One transaction's changes as SQL, with the model's form of each.
struct TSqlChange {
  std::string op;
  std::vector<std::string> statements;
};

std::vector<TSqlChange> SqlTransaction(std::mt19937_64& rng, int k,
                                       const std::vector<int32_t>& existing) {
  std::vector<TSqlChange> changes;
  const std::string nr = std::to_string(k);
  const std::string klant = "Klant" + std::to_string(k % 17);
  const std::string memo = SqlMemo(rng, k);
  changes.push_back(
      {"O|" + nr + "|" + klant + "|" + memo,
       {"INSERT INTO Orders VALUES (" + nr + ", '" + klant + "', 0, '" + memo + "')"}});
  int total = 0;
  const int lineCount = 2 + int(rng() % 3);
  for (int j = 1; j <= lineCount; ++j) {
    const std::string id = std::to_string(k * 10 + j);
    const int amount = int(rng() % 1000);
    total += amount;
    changes.push_back(
        {"L|" + id + "|" + nr + "|" + std::to_string(amount),
         {"INSERT INTO Regels VALUES (" + id + ", " + nr + ", " + std::to_string(amount) + ")"}});
  }
  changes.push_back(
      {"U|" + nr + "|" + std::to_string(total),
       {"UPDATE Orders SET Totaal = " + std::to_string(total) + " WHERE Nr = " + nr}});
  // Earlier orders change or go; more go while there are many.
  std::vector<int32_t> others = existing;
  for (int n = existing.size() > 40 ? 2 : 1; n > 0 && !others.empty(); --n) {
    const size_t at = rng() % others.size();
    const std::string old = std::to_string(others[at]);
    others.erase(others.begin() + long(at));
    switch (rng() % 3) {
      case 0:
        changes.push_back({"X|" + old,
                           {"DELETE FROM Regels WHERE OrderNr = " + old,
                            "DELETE FROM Orders WHERE Nr = " + old}});
        break;
      case 1: {
        const std::string delta = std::to_string(1 + int(rng() % 9));
        changes.push_back(
            {"P|" + old + "|" + delta,
             {"UPDATE Regels SET Bedrag = Bedrag + " + delta + " WHERE OrderNr = " + old}});
        break;
      }
      default: {
        const std::string text = SqlMemo(rng, k);
        changes.push_back({"M|" + old + "|" + text,
                           {"UPDATE Orders SET Notitie = '" + text + "' WHERE Nr = " + old}});
        break;
      }
    }
  }
  changes.push_back(
      {"T|" + nr, {"UPDATE Teller SET Waarde = Waarde + 1, Laatste = " + nr + " WHERE Id = 1"}});
  return changes;
}

// The child: transactions round * 1000 + 1, + 2, ...; each reported as
// "B C|op;op;..." (to commit) or "B R|..." (to roll back) before it starts,
// then "C" or "R" once the COMMIT or ROLLBACK returned.
int SqlWriterBody(TChildChannel& ch, const std::string& dir, uint64_t seed, int round,
                  int crashStep) {
  std::mt19937_64 rng(seed);
  TFaultyDisk disk;
  disk.crashStep = crashStep;
  TDataSession session;
  UseSmallCaches(session);
  session.SetForceBufferFlush(rng() % 2 == 0);
  TDataDirectory* db = session.OpenDatabase("", dir);
  for (int t = 1; t < 1000; ++t) {
    const int k = round * 1000 + t;
    const bool rollBack = t % 7 == 0;
    const std::vector<TSqlChange> changes =
        SqlTransaction(rng, k, SelectNumbers(db, "SELECT Nr FROM Orders"));
    std::string report = rollBack ? "B R|" : "B C|";
    for (size_t i = 0; i < changes.size(); ++i)
      report += (i > 0 ? ";" : "") + changes[i].op;
    CrashSendLine(ch, report);
    RunSql(db, "START TRANSACTION");
    for (const TSqlChange& change : changes)
      for (const std::string& sql : change.statements)
        RunSql(db, sql);
    RunSql(db, rollBack ? "ROLLBACK" : "COMMIT");
    CrashSendLine(ch, rollBack ? "R" : "C");
  }
  return 0;
}

constexpr int kSqlWriterFailed = 3;

int SqlWriter(TChildChannel& ch, const std::string& dir, uint64_t seed, int round, int crashStep) {
  try {
    return SqlWriterBody(ch, dir, seed, round, crashStep);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "writer failed: %s\n", e.what());
    return kSqlWriterFailed;
  }
}

bool SuperJournalIn(const TTempFolder& folder) {
  for (const auto& e : std::filesystem::directory_iterator(folder.Path()))
    if (e.path().extension() == ".SJN") return true;
  return false;
}

struct TSqlFigures {
  int kills = 0, commits = 0, inFlightPresent = 0, hotJournals = 0, partial = 0, indexFaults = 0,
      verifyFaults = 0;
};

void RunSqlCrashHarness(bool atDiskCall) {
  const uint64_t seed = CrashSeed();
  const int kills = CrashKills();
  const char* kind = atDiskCall ? "at the n-th disk call" : "at random moments";
  std::printf("SQL crash harness (%s): seed %llu, %d kills\n", kind,
              static_cast<unsigned long long>(seed), kills);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937_64 rng(seed);
  TCursorFixture f;
  CreateSqlTables(f.db);
  f.CloseAll();
  TSqlModel model;
  TSqlFigures figures;
  for (int round = 1; round <= kills && !testing::Test::HasFatalFailure(); ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const uint64_t childSeed = rng();
    // Enough steps to land in any part of the first transactions.
    const int crashStep = atDiskCall ? 1 + int(rng() % 600) : 0;
    const int killAfter = int(rng() % 16);
    const int pauseMicros = int(rng() % 4000);
    TChildProcess child([&](TChildChannel& ch) {
      return SqlWriter(ch, f.folder.Dir(), childSeed, round, crashStep);
    });
    std::vector<std::string> pending;
    bool inFlight = false, toRollBack = false, killed = false;
    int lines = 0;
    for (std::string line; CrashReceiveLine(child, line);) {
      if (line.rfind("B ", 0) == 0) {
        toRollBack = line[2] == 'R';
        pending = SplitOn(line.substr(4), ';');
        inFlight = true;
      } else if (line == "C") {
        model.ApplyAll(pending);
        ++figures.commits;
        inFlight = false;
      } else if (line == "R") {
        inFlight = false;
      }
      if (!atDiskCall && ++lines > killAfter && !killed) {
        usleep(useconds_t(pauseMicros));
        child.Kill();
        killed = true;
      }
    }
    if (!atDiskCall && !killed) child.Kill();
    const int code = child.Wait();
    ASSERT_TRUE(code == -1 || code == TFaultyDisk::kCrashExit || code == 0) << code;
    ++figures.kills;
    for (const TSqlTable& t : kSqlTables)
      if (HotJournal(f.folder / (std::string(t.name) + ".JNL"))) ++figures.hotJournals;

    // A fresh session, each table through each of its indexes.
    std::vector<std::string> rows;
    {
      TDataSession fresh;
      TDataDirectory* db = fresh.OpenDatabase("", f.folder.Dir());
      // The first table opened takes its turn, so that every table's open
      // meets a hot journal first in some round.
      for (int i = 0; i < 3; ++i) {
        const TSqlTable& t = kSqlTables[(round + i) % 3];
        const std::vector<std::string> first = TableRows(db, t.name, t.indexes[0]);
        for (size_t x = 1; x < t.indexes.size(); ++x) {
          const std::string difference =
              CrashDifference(TableRows(db, t.name, t.indexes[x]), first);
          EXPECT_EQ(difference, "") << t.name << " by " << t.indexes[x];
          if (!difference.empty()) ++figures.indexFaults;
        }
        rows.insert(rows.end(), first.begin(), first.end());
      }
    }
    std::sort(rows.begin(), rows.end());
    for (const TSqlTable& t : kSqlTables)
      EXPECT_FALSE(HotJournal(f.folder / (std::string(t.name) + ".JNL"))) << t.name;
    EXPECT_FALSE(SuperJournalIn(f.folder));

    const std::vector<std::string> without = model.Rows();
    TSqlModel withModel = model;
    withModel.ApplyAll(pending);
    const std::vector<std::string> with = withModel.Rows();
    const bool isWithout = rows == without;
    const bool isWith = inFlight && !toRollBack && rows == with;
    EXPECT_TRUE(isWithout || isWith)
        << (inFlight ? toRollBack ? "(rolling back) " : "(committing) " : "")
        << "rows match neither state:" << CrashDifference(rows, without)
        << " / with the transaction in flight:" << CrashDifference(rows, with);
    if (!isWithout && !isWith) {
      ++figures.partial;
      // Go on from what the tables hold: the next rounds count their own.
      model = TSqlModel();
      for (const std::string& r : rows) {
        const size_t colon = r.find(':');
        const std::vector<std::string> p = SplitOn(r.substr(colon + 1), '|');
        const std::string table = r.substr(0, colon);
        if (table == "Orders")
          model.orders[std::stoi(p[0])] = p[1] + "|" + p[2] + "|" + (p.size() > 3 ? p[3] : "");
        else if (table == "Regels")
          model.lines[std::stoi(p[0])] = p[1] + "|" + p[2];
        else
          model.count = std::stoi(p[1]), model.last = std::stoi(p[2]);
      }
    } else if (isWith) {
      model = withModel;
      ++figures.inFlightPresent;
    }
    for (const TSqlTable& t : kSqlTables) {
      const TRepairRun run = Verify(f, t.name);
      EXPECT_TRUE(run.sound) << t.name;
      if (!run.sound) {
        ++figures.verifyFaults;
        for (const std::string& l : run.lines)
          ADD_FAILURE() << t.name << ": " << l;
      }
    }
  }
  std::printf(
      "SQL crash harness (%s): %d kills, %d commits reported, %d transactions in flight found "
      "whole, %d hot journals, %d partial transactions, %d index faults, %d verify faults\n",
      kind, figures.kills, figures.commits, figures.inFlightPresent, figures.hotJournals,
      figures.partial, figures.indexFaults, figures.verifyFaults);
}

TEST(KluisCrashSql, TransactionsOverThreeTablesKilledAtRandomMomentsAreWholeOrAbsent) {
  RunSqlCrashHarness(false);
}

TEST(KluisCrashSql, TransactionsOverThreeTablesCutAtAnyDiskCallAreWholeOrAbsent) {
  RunSqlCrashHarness(true);
}

}  // namespace
