// Restructures through the table's restructure definitions.
#include "DataAccess/checkKluisU.h"

#include <string>
#include <vector>

#include "All/zylBase.h"
#include "DataAccess/zylSchema.h"
#include "dbengine/dataset/tableDataSet.h"
#include "kluis/kluisCursor.h"

namespace {

// Whether the table is stored scrambled; the table is left closed.
bool IsScrambled(TKluisTable& table) {
  // The scrambled flag is asked of the cursor while the table is open, so the first Close makes a
  // table that arrives open start over.
  table.Close();
  table.Open();
  const bool scrambled = table.Cursor()->GetEncrypted();
  table.Close();
  return scrambled;
}

// The table's restructure definitions, read afresh; answers whether it is
// scrambled.
bool LoadRestructureDefs(TKluisTable& table) {
  const bool scrambled = IsScrambled(table);
  // The updated marks go off before the Update calls, because one table object can be restructured
  // twice in a row, as WidenProjectdeelRegelFields does; the second round must not work from
  // definitions older than the first.
  table.RestructureFieldDefs().SetUpdated(false);
  table.RestructureIndexDefs().SetUpdated(false);
  table.RestructureFieldDefs().Update();
  table.RestructureIndexDefs().Update();
  return scrambled;
}

// The changed definitions are no argument here: they sit in the table object, so callers edit them
// between LoadRestructureDefs and this call. The scrambled flag and password are handed back in so
// that a new structure does not change how the table is stored.
void Restructure(TKluisTable& table, bool scrambled, const std::string& password) {
  table.AlterTable(0, 0, 0, 0, scrambled, password, "", 512, -1, "", nullptr, "", "", false);
  table.Close();
}

}  // namespace

bool SetFieldSize(TKluisTable& table, const std::string& fieldName, int size,
                  const std::string& password) {
  const bool scrambled = LoadRestructureDefs(table);
  TRestructureFieldDefs& fields = table.RestructureFieldDefs();
  const int i = fields.IndexOf(fieldName);
  if (i < 0) return false;
  // The size is kept in 16 bits, so callers must stay within 0 to 65535.
  fields.Items(static_cast<size_t>(i)).Size = static_cast<uint16_t>(size);
  Restructure(table, scrambled, password);
  return true;
}

void ReplaceSecondaryIndexes(TKluisTable& table, const std::vector<std::string>& indexNames,
                             const std::vector<std::string>& indexFields,
                             const std::string& password) {
  // Names and fields pair up by position, so the lengths are checked before anything is touched.
  ZYL_ASSERT(indexNames.size() == indexFields.size(), "evenveel indexnamen als velden verwacht");
  const bool scrambled = LoadRestructureDefs(table);
  TRestructureIndexDefs& indexes = table.RestructureIndexDefs();
  // Counting down keeps the positions still to visit valid after a Delete. With three indexes i
  // runs 2, 1, 0, and the test before the decrement stops the unsigned counter from wrapping.
  for (size_t i = indexes.Count(); i-- > 0;)
    if ((indexes.Items(i).Options & ixPrimary) == 0) indexes.Delete(i);
  for (size_t i = 0; i < indexNames.size(); ++i)
    indexes.Add(indexNames[i], indexFields[i], 0, 0);
  Restructure(table, scrambled, password);
}

std::vector<std::string> RestoreSchemaIndexes(TKluisTable& table, int catalogue,
                                              const std::string& password) {
  const TSchemaTable* schema = FindSchemaTable(catalogue, table.TableName());
  if (schema == nullptr) return {};
  const bool ownSecondaries =
      catalogue == kZyl2 && SameName(table.TableName(), "prjDeelRglBouwdeel");
  const bool scrambled = LoadRestructureDefs(table);
  TRestructureFieldDefs& fields = table.RestructureFieldDefs();
  TRestructureIndexDefs& indexes = table.RestructureIndexDefs();
  bool hasPrimary = false;
  for (size_t i = 0; i < indexes.Count(); ++i)
    hasPrimary = hasPrimary || (indexes.Items(i).Options & ixPrimary) != 0;
  std::vector<std::string> added;
  // A primary index is skipped when the table has one under whatever name; a secondary one when
  // its name exists or the check run builds that table's secondaries itself.
  for (const TSchemaIndex& ix : schema->indexes) {
    // The schema's indexes are on one field each.
    if (ix.primary ? hasPrimary : ownSecondaries || indexes.IndexOf(ix.name) >= 0) continue;
    if (fields.IndexOf(ix.fields) < 0) continue;
    // The primary index is added without a name, which is why the answer lists it as "Primary".
    indexes.Add(ix.primary ? std::string() : ix.name, ix.fields,
                ix.primary ? ixPrimary | ixUnique : 0, 0);
    added.push_back(ix.primary ? "Primary" : ix.name);
  }
  // A table that lacks nothing is not restructured.
  if (!added.empty()) Restructure(table, scrambled, password);
  return added;
}

bool WidenProjectdeelRegelFields(TKluisTable& table, int catalogue, const std::string& password) {
  if (catalogue == kZyl2 && SameName(table.TableName(), "projectdeelregel")) {
    // Each call restructures on its own, so a table without one of the fields still gets the other
    // widened.
    SetFieldSize(table, "bouwdeelNaam", 70, password);
    SetFieldSize(table, "beschrijving", 70, password);
  }
  return true;
}

bool RebuildPrjDeelRglBouwdeelIndexes(TKluisTable& table, int catalogue,
                                      const std::string& password) {
  if (catalogue == kZyl2 && SameName(table.TableName(), "prjDeelRglBouwdeel"))
    ReplaceSecondaryIndexes(table, {"projectdeelRegelIdx", "bouwdeelIdx"},
                            {"projectDeelRegelID", "bouwdeelID"}, password);
  return true;
}
