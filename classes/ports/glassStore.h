// The data layer's side of glass: a pane's glass information, the
// wind-pressure table and the lines of glass profiles.
#pragma once

#include <string>
#include <vector>

#include "classes/ports/dataStores.h"

class TRuit;
class TGlasNenTable;
class TGlasProfiel;
class TGlasProfielregel;

// A stored glass-profile line as the data layer reads it; the glass profile
// finds its pane and wind-pressure row.
struct TGlasProfielRegelRij {
  int id;
  int ruitId;
  int winddrukId;
  std::string normglasCode;
};

class TGlassStore {
 public:
  virtual ~TGlassStore() = default;

  // The pane's glasInfo row (by artikelID): insulation class, U-value,
  // synonyms, and the code through TRuit::LeesGlasCode; a missing row gives
  // "kan glasinfo van artikel met ID: %d niet laden".
  virtual void LoadGlasInfo(TRuit& ruit) = 0;
  virtual void SaveNewGlasInfo(TRuit& ruit) = 0;
  // Code, figured flag, insulation class, U-value and synonyms.
  virtual void UpdateGlasInfo(TRuit& ruit) = 0;
  // Fills the wind-pressure table: its panes, rows and keys.
  virtual void LoadGlasNenTabel(TGlasNenTable& tabel) = 0;
  // Appends the stored lines of the glass profile (of zyl2).
  virtual void LoadGlasProfielRegels(TGlasProfiel& profiel,
                                     std::vector<TGlasProfielRegelRij>& rijen) = 0;
  virtual void SaveNewGlasProfielRegel(TGlasProfielregel& regel) = 0;
  virtual void UpdateGlasProfielRegel(TGlasProfielregel& regel) = 0;
  virtual void DeleteGlasProfielRegel(TGlasProfielregel& regel) = 0;
  // Every stored line of the glass profile.
  virtual void DeleteGlasProfielRegels(TGlasProfiel& profiel) = 0;
};

inline TGlassStore& GlassStore() { return DataStore(gDataStores.glass); }
