// Operations on a set of rows at once through a catalogue's tempIds table,
// and the highest number in the stored customer and project codes.
#include <algorithm>
#include <charconv>

#include "All/Intlist.h"
#include "All/loggerU.h"
#include "All/zylFormat.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/pooledQuery.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

#include "classes/IDObject.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "dbengine/dataset/database.h"
#include "dbengine/dataset/queryDataSet.h"
#include "dbengine/dataset/tableDataSet.h"

namespace {

const char* const kTempIdsTabel = "tempIds";

}  // namespace

// Holds a catalogue's tempIds for one operation: emptied, filled, used and
// emptied again inside one transaction of the catalogue's database, so that
// the engine's write lock keeps another process from mixing its ids in
// until the end, and a failure leaves no ids behind. The table component of
// the catalogue stays on tempIds meanwhile. One holder per catalogue at a
// time.
class TTempIdsHouder {
 public:
  // Claims the catalogue's in-use flag, points the shared table component at tempIds and empties
  // it. The flag is set after the assertion and before the guard, so a refused second holder
  // leaves the first holder's flag alone.
  TTempIdsHouder(TKluisData& data, int catalogue) : data_(data), catalogue_(catalogue) {
    ZYL_ASSERT(!data.tempIdsInGebruik_[catalogue], "tempIds is al in gebruik");
    data.tempIdsInGebruik_[catalogue] = true;
    // A constructor that throws gets no destructor call, so this guard does the clean-up: flag
    // released, own transaction rolled back, table closed.
    auto end = platform::OnFailure([&] { End(false); });
    TKluisTable& t = data.Table(catalogue);
    t.Close();
    t.SetTableName(kTempIdsTabel);
    readOnly_ = t.ReadOnly();
    t.SetReadOnly(false);
    t.Open();
    TKluisDatabase* db = t.Database();
    ZYL_ASSERT(db != nullptr, "tempIds zonder database");
    // Inside a transaction that is already running, database_ stays null and End leaves the commit
    // or rollback to whoever started it.
    if (!db->InTransaction()) {
      db->StartTransaction();
      database_ = db;
    }
    Empty();
  }
  ~TTempIdsHouder() {
    try {
      // While an exception unwinds the stack, uncaught_exceptions() is above zero, and the commit
      // becomes a rollback.
      End(std::uncaught_exceptions() == 0);
    } catch (const std::exception& e) {
      // A destructor must not raise; the rollback of a failed commit left
      // nothing behind that the next operation does not empty first.
      ShowPlainMessage(ErrorMessageText(e));
    }
  }
  TTempIdsHouder(const TTempIdsHouder&) = delete;
  TTempIdsHouder& operator=(const TTempIdsHouder&) = delete;

  // The loop has no Next: it relies on Delete moving the cursor on to the following row.
  void Empty() {
    TKluisTable& t = data_.Table(catalogue_);
    t.First();
    while (!t.Eof())
      t.Delete();
  }
  // Appends one row per id without emptying first, so a second Fill adds to the first. Duplicates
  // in the list are not filtered out here.
  void Fill(const TIntList& ids) {
    TKluisTable& t = data_.Table(catalogue_);
    for (int id : ids) {
      t.Append();
      t.FieldByName("tempId").SetAsInteger(id);
      t.Post();
    }
  }

 private:
  // Runs its body once; ended_ is set before the work, so a call after a failed one does nothing.
  void End(bool commit) {
    if (ended_) return;
    ended_ = true;
    TKluisTable& t = data_.Table(catalogue_);
    data_.tempIdsInGebruik_[catalogue_] = false;
    auto close = platform::OnExit([&] {
      t.Close();
      t.SetReadOnly(readOnly_);
    });
    // Declared after close and therefore run before it: if emptying or committing raises, the
    // rollback comes while the table component is still open. The InTransaction test covers a
    // transaction that has already ended.
    auto rollback = platform::OnFailure([&] {
      if (database_ != nullptr && database_->InTransaction()) database_->Rollback();
    });
    // Emptied inside the transaction, so that the operation's changes and the empty table are
    // committed together. A rollback of the holder's own transaction undoes the filling by itself.
    if (commit && t.Active()) Empty();
    if (database_ != nullptr) {
      if (commit)
        CommitTransaction(*database_);
      else
        database_->Rollback();
    }
  }

  TKluisData& data_;
  int catalogue_;
  TKluisDatabase* database_ = nullptr;
  bool readOnly_ = false;
  bool ended_ = false;
};

namespace {

// Objects with a negative id have no row yet and are left out: ids 12, -1 and 30 give 12 and 30.
TIntList StoredIds(const TIdList& objects) {
  TIntList ids;
  for (int i = 0; i < objects.Count(); ++i) {
    const int id = objects.Get(i)->GetID();
    if (id >= 0) ids.Add(id);
  }
  return ids;
}

// A null object gives quoted empty text, so a line can be logged even when its operation or
// building part is not found.
std::string NaamVan(const TNamedIdObject* obj) {
  return SingleQuoted(obj != nullptr ? obj->GetName() : std::string());
}

}  // namespace

// The holder's constructor empties the table and its destructor ends the transaction, so no
// further statement is needed.
void TKluisData::ClearTempIds(int catalogue) {
  TTempIdsHouder houder(*this, catalogue);
}

// Needs a live holder on the same catalogue, already filled by the caller; the assertion tests
// only that the holder is there, not that it has ids.
int TKluisData::DeleteByTempIds(const std::string& tableName, int catalogue) {
  ZYL_ASSERT(tempIdsInGebruik_[catalogue], "DeleteByTempIds zonder gevulde tempIds");
  return ExecPooled(87, {SqlName(tableName)}, catalogue);
}

int TKluisData::DeleteByIds(const std::string& tableName, int catalogue, const TIntList& ids,
                            TLogger* logger) {
  if (logger != nullptr) {
    logger->LogFmt("Potentieel zijn er %d records te wissen in tabel %s", ids.Count(), tableName);
    logger->LogFmt("Het gaat om de records met ids: %s ", ids.JoinedText(','));
  }
  int deleted = 0;
  {
    // The inner block ends the holder before the final count is logged.
    TTempIdsHouder houder(*this, catalogue);
    houder.Fill(ids);
    deleted = DeleteByTempIds(tableName, catalogue);
  }
  if (logger != nullptr)
    logger->LogFmt("Er zijn %d records gewist in tabel %s", deleted, tableName);
  return deleted;
}

// The return value is worked out while the holder still lives; its destructor empties tempIds
// after that.
int TKluisData::ArchiveerProjecten(const TIdList& projecten) {
  const TIntList ids = StoredIds(projecten);
  TTempIdsHouder houder(*this, kZyl2);
  houder.Fill(ids);
  return ExecPooled(105, {}, kZyl2);
}

// Works in two rounds: the article ids in tempIds lead to the profile lines, then the ids of those
// lines replace them and the lines are deleted. The count stays 0 if either round raises before
// the delete has returned. Failures are raised again as well as put in errorText.
void TKluisData::RemoveProfielRegelsVanArtikelen(const TIdList& artikelen, TLogger* logger,
                                                 int& count, std::string& errorText) {
  count = 0;
  errorText.clear();
  TIntList regels;
  try {
    // The holder lives inside the try block, so its flag is released before the second round makes
    // a holder of its own; two at once would fail the assertion.
    TTempIdsHouder houder(*this, kZyl2);
    houder.Fill(StoredIds(artikelen));
    TPooledQuery lease(*this, 96, {}, kZyl2);
    TKluisQuery& q = *lease;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      regels.Add(q.FieldByName("prId").AsInteger());
      if (logger == nullptr) continue;
      TBewerking* bewerking =
          SessionCatalogue().GetBewerkingById(q.FieldByName("prBewerking").AsInteger());
      TBouwdeel* bouwdeel =
          SessionCatalogue().GetBouwdeelById(q.FieldByName("prBouwdeel").AsInteger());
      logger->LogFmt("Wis in profiel %s het artikel met id %s voor bewerking %s op bouwdeel %s",
                     SingleQuoted(q.FieldByName("prNaam").AsString()),
                     std::to_string(q.FieldByName("prArtikel").AsInteger()), NaamVan(bewerking),
                     NaamVan(bouwdeel));
    }
  } catch (const EZylAssertion&) {
    // Caught ahead of std::exception, so that a failed assertion passes on without its text
    // landing in errorText.
    throw;
  } catch (const std::exception& e) {
    errorText = e.what();
    if (logger != nullptr)
      logger->LogFmt("Fout tijdens verwijderen van profielregels: %s", SingleQuoted(e.what()));
    throw;
  }
  // The lines found go in a second round; tempIds is emptied after it as
  // after every other use.
  try {
    TTempIdsHouder houder(*this, kZyl2);
    houder.Fill(regels);
    count = DeleteByTempIds("profielRegel", kZyl2);
  } catch (const EZylAssertion&) {
    throw;
  } catch (const std::exception& e) {
    errorText = e.what();
    throw;
  }
}

// Runs one statement on two tables, because the article column is named artikel in the one and
// artikelId in the other. If the second run raises, concrAantal already holds the first result and
// verbruikAantal is still 0.
void TKluisData::ReplaceArtikelId(const TArtikel& oud, const TArtikel& nieuw, int& verbruikAantal,
                                  int& concrAantal) {
  verbruikAantal = 0;
  concrAantal = 0;
  concrAantal = ExecPooled(
      99,
      {SqlName("concrArtikel"), SqlName("artikel"), nieuw.GetID(), SqlName("artikel"), oud.GetID()},
      kZyl2);
  verbruikAantal = ExecPooled(99,
                              {SqlName("verbruikArtikel"), SqlName("artikelId"), nieuw.GetID(),
                               SqlName("artikelId"), oud.GetID()},
                              kZyl2);
}

// ---- Code numbers -------------------------------------------------------------------------

void TKluisData::CollectCodeNumbers(const std::string& tableName, const std::string& fieldName,
                                    const std::string& prefix, TIntList& numbers) {
  // The prefix is bound as a value; the pattern's case rule is the
  // engine's, so the prefix is compared here as well.
  ForEachPooledRow(38,
                   {SqlName(fieldName), SqlName(tableName), SqlName(fieldName),
                    SqlValue(prefix + "%"), SqlName(fieldName)},
                   kZyl2, [&](TKluisQuery& q) {
                     const std::string code = q.FieldByName(fieldName).AsString();
                     // The number starts at index 7 whatever the length of the prefix, and at
                     // least two characters must follow. ABCDEFG042 gives 42; ABCDEFG4, with eight
                     // characters, is skipped.
                     if (code.compare(0, prefix.size(), prefix) != 0 || code.size() <= 8) return;
                     const char* begin = code.data() + 7;
                     const char* end = code.data() + code.size();
                     int number = 0;
                     const auto [ptr, ec] = std::from_chars(begin, end, number);
                     // Accepts the code only if everything from index 7 on is a number that fits
                     // an int; from_chars also takes a minus sign, hence the last test.
                     if (ec == std::errc() && ptr == end && number >= 0) numbers.Add(number);
                   });
}

namespace {

// Sorts the caller's list in place. An empty list gives -1, which keeps "no code found" apart from
// a stored number 0.
int Hoogste(TIntList& numbers) {
  if (numbers.Count() == 0) return -1;
  numbers.Sort();
  return numbers.Last();
}

}  // namespace

// Customer codes also stand in the projects, so both tables count: 12 as the highest in klant and
// 15 in project gives 15.
int TKluisData::MaxKlantCodeNummer(const std::string& prefix) {
  TIntList numbers;
  CollectCodeNumbers("klant", "code", prefix, numbers);
  CollectCodeNumbers("project", "klCode", prefix, numbers);
  return Hoogste(numbers);
}

int TKluisData::MaxProjectDagCodeNummer(const std::string& prefix) {
  TIntList numbers;
  CollectCodeNumbers("project", "code", prefix, numbers);
  return Hoogste(numbers);
}

// The caller's prefix alone makes the difference between a day and a year; the number is read from
// index 7 here too.
int TKluisData::MaxProjectJaarCodeNummer(const std::string& prefix) {
  return MaxProjectDagCodeNummer(prefix);
}
