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
// Only for zyl2's projectdeelRegel: bouwdeelNaam and beschrijving to 70 bytes.
bool WidenProjectdeelRegelFields(TKluisTable& table, int catalogue, const std::string& password);
// Only for zyl2's prjDeelRglBouwdeel: projectdeelRegelIdx and bouwdeelIdx.
bool RebuildPrjDeelRglBouwdeelIndexes(TKluisTable& table, int catalogue,
                                      const std::string& password);
