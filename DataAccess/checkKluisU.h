// The two structural repairs of zyl2 tables that every check run makes: the
// widening of projectdeelRegel's texts and the rebuilt secondary indexes of
// prjDeelRglBouwdeel. Each restructures the table through the engine and
// keeps whether the table is scrambled (and under which password).
#pragma once

#include <string>
#include <vector>

class TKluisTable;

// Gives the field (any case) the new size and restructures the table; false,
// and nothing done, when the table has no such field.
bool SetFieldSize(TKluisTable& table, const std::string& fieldName, int size,
                  const std::string& password);
// Replaces every secondary index by one plain index per (name, field) pair.
void ReplaceSecondaryIndexes(TKluisTable& table, const std::vector<std::string>& indexNames,
                             const std::vector<std::string>& indexFields,
                             const std::string& password);
// The indexes the delivered schema gives the table that it lacks (its index
// file lost or its header damaged, so the engine's repair could not give
// them back): added, for those whose fields the table has, and the table
// restructured. prjDeelRglBouwdeel's secondary indexes are the check run's
// own (RebuildPrjDeelRglBouwdeelIndexes). The names added, the primary
// index as "Primary".
std::vector<std::string> RestoreSchemaIndexes(TKluisTable& table, int catalogue,
                                              const std::string& password);
// Only for zyl2's projectdeelRegel: bouwdeelNaam and beschrijving to 70 bytes.
bool WidenProjectdeelRegelFields(TKluisTable& table, int catalogue, const std::string& password);
// Only for zyl2's prjDeelRglBouwdeel: projectdeelRegelIdx and bouwdeelIdx.
bool RebuildPrjDeelRglBouwdeelIndexes(TKluisTable& table, int catalogue,
                                      const std::string& password);
