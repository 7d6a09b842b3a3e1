// Rows written straight into a catalogue's tables through an engine session
// of the caller's own (the data layer writes zyl1 only in the data-entry
// mode): single rows with the fields that matter, and generated articles
// with their prices for the large-catalogue cases.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dbengine/dataset/tableDataSet.h"

using TRijWaarde = std::variant<int, bool, double, std::string>;
using TRijVelden = std::vector<std::pair<std::string, TRijWaarde>>;

inline void AppendCatalogusRij(const std::string& sessionName, const std::string& folder,
                               const std::string& table, const std::vector<TRijVelden>& rows) {
  TKluisTable t;
  t.SetSessionName(sessionName);
  t.SetDatabaseName(folder);
  t.SetTableName(table);
  t.Open();
  for (const TRijVelden& row : rows) {
    t.Append();
    for (const auto& [field, value] : row) {
      TField& f = t.FieldByName(field);
      if (const int* i = std::get_if<int>(&value))
        f.SetAsInteger(*i);
      else if (const bool* b = std::get_if<bool>(&value))
        f.SetAsBoolean(*b);
      else if (const double* d = std::get_if<double>(&value))
        f.SetAsFloat(*d);
      else
        f.SetAsString(std::get<std::string>(value));
    }
    t.Post();
  }
  t.Close();
}

// count articles of the paint group 120 with ids from firstId, each with its
// own price (same id) of 1 to 100 euro; progId -1 makes user rows (for zyl2),
// otherwise each row names itself as the demo's program rows do.
inline void AppendGegenereerdeArtikelen(const std::string& sessionName, const std::string& folder,
                                        int firstId, int count, bool gebruiker) {
  std::vector<TRijVelden> prijzen;
  std::vector<TRijVelden> artikelen;
  for (int id = firstId; id < firstId + count; ++id) {
    const int progId = gebruiker ? -1 : id;
    const int prijsId = gebruiker ? id + 600000 : id;
    prijzen.push_back({{"id", id},
                       {"inkoop", 1.0 + id % 100},
                       {"percVerkoop", 30.0},
                       {"Prijsdatum", std::string("20260101")},
                       {"progID", progId},
                       {"toon", true}});
    artikelen.push_back({{"id", id},
                         {"code", "G" + std::to_string(id)},
                         {"NAAM", "Grondverf " + std::to_string(id)},
                         {"ArtikelGroepID", 120},
                         {"GlansID", 3},
                         {"houtzwaarte", 0},
                         {"PRODUCENTID", 1},
                         {"prijs", prijsId},
                         {"progID", progId},
                         {"toon", true},
                         {"verpSoort", 1},
                         {"verpEenh", 6},
                         {"verpSize", 2.5}});
  }
  AppendCatalogusRij(sessionName, folder, "artPrijs", prijzen);
  AppendCatalogusRij(sessionName, folder, "artikel", artikelen);
}
