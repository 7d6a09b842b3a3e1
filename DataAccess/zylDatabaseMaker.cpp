// Laying out the databases and reading the demo catalogue's text files.
//
// A demo file holds sections: "[table]", a header line naming the columns
// and one line per row, cells separated by "|" and trimmed; "#" starts a
// comment line. An empty cell stays NULL. Booleans are True or False,
// numbers use a decimal point, "\n" in a memo is a line break. A BLOB cell
// "@rtf:<file>" holds that file (relative to the demo folder) compressed.
// The section "[normen]" is no table: its rows are program norms, packed per
// substrate into the BLOB of the norm row whose id is the substrate's.
#include "DataAccess/zylDatabaseMaker.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "All/XStringList.h"
#include "All/zylBase.h"
#include "All/zylText.h"
#include "DataAccess/codec.h"
#include "DataAccess/zylSchema.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/dataset/tableDataSet.h"
#include "platform/folderRights.h"
#include "platform/replaceFile.h"

namespace fs = std::filesystem;

namespace {

// An engine session for one piece of work, freed with it.
class TMakerSession {
 public:
  // The counter is shared by all instances and atomic, so each session gets its own name
  // ("ZylDatabaseMaker1", "ZylDatabaseMaker2"), also when they are made on different threads.
  TMakerSession() {
    static std::atomic<int> counter{0};
    session_.SetSessionName("ZylDatabaseMaker" + std::to_string(++counter));
  }
  // Returns the table closed, tied to the session by name; the caller opens or creates it. Callers
  // let the table go before the session.
  std::unique_ptr<TKluisTable> Table(const std::string& folder, const std::string& name) {
    auto t = std::make_unique<TKluisTable>();
    t->SetSessionName(session_.SessionName());
    t->SetDatabaseName(folder);
    t->SetTableName(name);
    return t;
  }

 private:
  TKluisSession session_;
};

void RefuseFolderWithTables(const std::string& folder) {
  if (FolderHoldsTables(folder))
    throw EZylException("De map " + folder + " bevat al tabellen; er wordt niets aangemaakt");
}

// ---- demo files ----

[[noreturn]] void DemoError(const std::string& file, int line, const std::string& why) {
  // Lines count from 1; callers pass 0 when the fault lies in a section's header and no row line
  // applies.
  throw EZylException("Demogegevens " + file + " regel " + std::to_string(line) + ": " + why);
}

// Gives one cell more than there are bars, so empty cells keep their place: "a||b|" yields "a",
// "", "b" and "". A bar cannot be escaped, so a cell never contains one.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t bar = line.find('|', start);
    cells.push_back(
        TrimText(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos) return cells;
    start = bar + 1;
  }
}

// The whole text must be a number: "12a", "1,5", "+5" and an empty text all fail. from_chars
// ignores the locale, so the decimal point works under any regional setting.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Binary mode keeps the bytes as they are, which matters for the files that go into a BLOB.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EZylException("Kan " + path + " niet vinden");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Empty columns mean that the header line is still to come; ReadDemoFile relies on this. The line
// number is kept with each row because the rows are checked and posted after the file has been
// read.
struct TDemoSection {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::pair<int, std::vector<std::string>>> rows;  // line number, cells
};

// Reads the whole file before anything is stored, so a row with the wrong number of cells stops
// the load before any row of that file is written.
std::vector<TDemoSection> ReadDemoFile(const std::string& path) {
  TXStringList lines;
  lines.SetText(ReadFileBytes(path));
  std::vector<TDemoSection> sections;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = TrimText(lines[i]);
    if (line.empty() || line[0] == '#') continue;
    // Tested before the cells are split, so a row that begins with "[" and ends with "]" would be
    // taken for a new section.
    if (line.front() == '[' && line.back() == ']') {
      sections.push_back({line.substr(1, line.size() - 2), {}, {}});
      continue;
    }
    if (sections.empty()) DemoError(path, i + 1, "regel buiten een tabel");
    // Fetched again for each line, because adding a section may move the vector's elements.
    TDemoSection& s = sections.back();
    std::vector<std::string> cells = SplitCells(line);
    if (s.columns.empty()) {
      s.columns = std::move(cells);
    } else {
      // The loaders index cells and columns side by side and depend on these counts being equal.
      if (cells.size() != s.columns.size())
        DemoError(path, i + 1,
                  std::to_string(cells.size()) + " waarden voor " +
                      std::to_string(s.columns.size()) + " kolommen");
      s.rows.emplace_back(i + 1, std::move(cells));
    }
  }
  return sections;
}

// A memo cell: "\n" stands for a line break.
std::string MemoText(const std::string& cell) {
  std::string text;
  for (size_t i = 0; i < cell.size(); ++i) {
    // The length test keeps a backslash at the very end from reading past the cell. A backslash
    // before another character is copied unchanged.
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      text += LineBreak;
      ++i;
    } else {
      text += cell[i];
    }
  }
  return text;
}

// Called for non-empty cells only. The schema type decides how the text is read, and text that
// does not fit raises an error naming file and line.
void SetDemoValue(TKluisTable& t, const TSchemaField& f, const std::string& cell,
                  const std::string& demoFolder, const std::string& file, int line) {
  TField& field = t.FieldByName(f.name);
  // Never returns, because DemoError throws; the code after each check can therefore use the
  // parsed value.
  const auto bad = [&] { DemoError(file, line, "'" + cell + "' past niet in " + f.name); };
  switch (f.type) {
    case TSchemaType::Integer:
    case TSchemaType::AutoInc: {
      int v;
      if (!ParseNumber(cell, v)) bad();
      field.SetAsInteger(v);
      break;
    }
    case TSchemaType::Float:
    case TSchemaType::Currency: {
      double v;
      if (!ParseNumber(cell, v)) bad();
      field.SetAsFloat(v);
      break;
    }
    case TSchemaType::Boolean:
      // The spelling is exact: "true" or "1" is refused.
      if (cell != "True" && cell != "False") bad();
      field.SetAsBoolean(cell == "True");
      break;
    case TSchemaType::String:
      // Counted in bytes; a longer text is refused, not cut.
      if (static_cast<int>(cell.size()) > f.size) bad();
      field.SetAsString(cell);
      break;
    case TSchemaType::Memo:
      field.SetAsString(MemoText(cell));
      break;
    case TSchemaType::Blob:
      // Tests for the marker at the start of the cell; the substr(5) below skips its five
      // characters.
      if (cell.rfind("@rtf:", 0) != 0) bad();
      field.SetAsString(
          EncodeBytes(ReadFileBytes((fs::path(demoFolder) / cell.substr(5)).string()), true));
      break;
  }
}

// Table and columns are looked up before the table is opened, so an unknown name stops the section
// before its first row. Columns may stand in any order, and those left out are not set.
void LoadTableSection(TMakerSession& session, const std::string& folder, int catalogue,
                      const TDemoSection& s, const std::string& demoFolder,
                      const std::string& file) {
  const TSchemaTable* table = FindSchemaTable(catalogue, s.table);
  if (table == nullptr)
    DemoError(file, s.rows.empty() ? 0 : s.rows[0].first, "geen tabel " + s.table);
  // Runs parallel to the cells of each row: fields[i] describes cells[i].
  std::vector<const TSchemaField*> fields;
  for (const std::string& c : s.columns) {
    const TSchemaField* f = table->FindField(c);
    if (f == nullptr) DemoError(file, 0, "geen kolom " + c + " in " + s.table);
    fields.push_back(f);
  }
  auto t = session.Table(folder, table->name);
  t->Open();
  for (const auto& [line, cells] : s.rows) {
    t->Append();
    for (size_t i = 0; i < cells.size(); ++i)
      if (!cells[i].empty()) SetDemoValue(*t, *fields[i], cells[i], demoFolder, file, line);
    // The engine's own error knows nothing of the demo file, so the pending row is cancelled and
    // the message passed on with file and line. Rows posted earlier are not undone here.
    try {
      t->Post();
    } catch (const std::exception& e) {
      t->Cancel();
      DemoError(file, line, e.what());
    }
  }
  t->Close();
}

// The "[normen]" section: one norm row per substrate.
void LoadNormSection(TMakerSession& session, const std::string& folder, const TDemoSection& s,
                     const std::string& file) {
  // The rows below are read by position, so unlike in a table section these names must all be
  // present in this order.
  static const char* const kColumns[] = {"ondergrond", "id",       "bouwdeel",     "formule",
                                         "bewerking",  "soort",    "artikelsoort", "tijd",
                                         "toon",       "verbruik", "eenheid"};
  // Comes before the loop, which would otherwise index past the end of kColumns.
  if (s.columns.size() != std::size(kColumns)) DemoError(file, 0, "kolommen van [normen]");
  for (size_t i = 0; i < s.columns.size(); ++i)
    if (!SameName(s.columns[i], kColumns[i])) DemoError(file, 0, "kolom " + s.columns[i]);
  // Collects all records per substrate first, so rows need not be grouped in the file: rows for 3,
  // 5 and 3 give two norm rows, the one for 3 holding the first and third record in file order. An
  // invalid row stops the load before the norm table is opened.
  std::map<int, std::string> packed;
  for (const auto& [line, c] : s.rows) {
    int ondergrond;
    TPackedNorm n;
    // One failed cell rejects the whole row. The text of c[8] is checked here, so the comparison
    // further down can treat anything but "True" as False.
    const bool ok = ParseNumber(c[0], ondergrond) && ParseNumber(c[1], n.id) &&
                    ParseNumber(c[2], n.bouwdeel) && ParseNumber(c[3], n.formule) &&
                    ParseNumber(c[4], n.bewerking) && ParseNumber(c[5], n.soort) &&
                    ParseNumber(c[6], n.artikelSoort) && ParseNumber(c[7], n.tijd) &&
                    (c[8] == "True" || c[8] == "False") && ParseNumber(c[9], n.verbruik) &&
                    ParseNumber(c[10], n.eenheid);
    if (!ok) DemoError(file, line, "ongeldige norm");
    n.zichtbaar = c[8] == "True";
    packed[ondergrond] += PackNorm(n);
  }
  auto t = session.Table(folder, "norm");
  t->Open();
  for (const auto& [ondergrond, records] : packed) {
    t->Append();
    t->FieldByName("id").SetAsInteger(ondergrond);
    t->FieldByName("norm").SetAsString(EncodeBytes(records, true));
    t->FieldByName("versie").SetAsInteger(kDbVersion);
    t->Post();
  }
  t->Close();
}

}  // namespace

// Turns the schema's kinds into the engine's when tables are created. The switch has no default,
// so a compiler can warn about a kind added later; a value outside the enumeration gives
// ftUnknown.
TFieldType SchemaFieldType(TSchemaType type) {
  switch (type) {
    case TSchemaType::Integer:
      return ftInteger;
    case TSchemaType::String:
      return ftString;
    case TSchemaType::Boolean:
      return ftBoolean;
    case TSchemaType::Float:
      return ftFloat;
    case TSchemaType::Currency:
      return ftCurrency;
    case TSchemaType::Memo:
      return ftMemo;
    case TSchemaType::Blob:
      return ftBlob;
    case TSchemaType::AutoInc:
      return ftAutoInc;
  }
  return ftUnknown;
}

// A missing folder counts as empty, so that it can still be created. Subfolders are not searched.
// The test goes by extension alone, so dbVersion.dat counts as a table file too.
bool FolderHoldsTables(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return false;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string ext = e.path().extension().string();
    if (SameName(ext, ".dat") || SameName(ext, ".idx") || SameName(ext, ".blb")) return true;
  }
  return false;
}

// Refuses before making the folder, then creates the tables one by one in schema order.
void CreateCatalogueTables(const std::string& folder, int catalogue) {
  RefuseFolderWithTables(folder);
  std::error_code ec;
  if (!platform::MakeFolders(folder, ec)) throw fs::filesystem_error("mkdir", folder, ec);
  TMakerSession session;
  for (const TSchemaTable& table : SchemaTables(catalogue)) {
    auto t = session.Table(folder, table.name);
    // Fields and indexes must be defined before CreateTable, which builds the table from them.
    for (const TSchemaField& f : table.fields)
      t->FieldDefs().Add(f.name, SchemaFieldType(f.type), f.size);
    // A primary index is also unique; the others get no flags.
    for (const TSchemaIndex& ix : table.indexes)
      t->IndexDefs().Add(ix.name, ix.fields, ix.primary ? ixPrimary | ixUnique : 0);
    t->CreateTable();
  }
}

void WriteDbVersionFile(const std::string& zyl2Folder) {
  // Made beside the tables and renamed into place, as they are made: never
  // written through a link planted under its name.
  const std::string path = (fs::path(zyl2Folder) / "dbVersion.dat").string();
  try {
    platform::TReplacingFile out(path);
    out.Write(std::to_string(kDbVersion));
    // Last step of the write: if Write throws, the new file is not put in place.
    out.Commit();
  } catch (const platform::EFileWriteError&) {
    throw EZylException("Kan " + path + " niet schrijven");
  }
}

void MakeDatabases(const std::string& zyl1Folder, const std::string& zyl2Folder) {
  // CreateCatalogueTables checks again, but only for its own folder; without these two calls a
  // refused zyl2 folder would leave a finished zyl1 behind.
  RefuseFolderWithTables(zyl1Folder);
  RefuseFolderWithTables(zyl2Folder);
  CreateCatalogueTables(zyl1Folder, kZyl1);
  CreateCatalogueTables(zyl2Folder, kZyl2);
  // Must follow the tables: the file's .dat extension would make CreateCatalogueTables refuse the
  // folder.
  WriteDbVersionFile(zyl2Folder);
}

// Expects the tables to exist already, since the loaders only open and append. zyl1 is loaded
// completely before zyl2.txt is read, so an error in the second file leaves the rows of the first
// in place.
void LoadDemoCatalogue(const std::string& zyl1Folder, const std::string& zyl2Folder,
                       const std::string& demoFolder) {
  TMakerSession session;
  for (int catalogue : {kZyl1, kZyl2}) {
    const std::string file =
        (fs::path(demoFolder) / (catalogue == kZyl1 ? "zyl1.txt" : "zyl2.txt")).string();
    const std::string& folder = catalogue == kZyl1 ? zyl1Folder : zyl2Folder;
    for (const TDemoSection& s : ReadDemoFile(file)) {
      // Only zyl1 has this special section; in zyl2 the name would be looked up as an ordinary
      // table.
      if (catalogue == kZyl1 && SameName(s.table, "normen"))
        LoadNormSection(session, folder, s, file);
      else
        LoadTableSection(session, folder, catalogue, s, demoFolder, file);
    }
  }
}
