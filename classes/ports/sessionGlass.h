// The session's glass catalogue: the panes and the wind-pressure table.
#pragma once

#include "classes/ports/sessionRoles.h"

class TRuitList;
class TGlasNenTable;

class TSessionGlass {
 public:
  virtual ~TSessionGlass() = default;

  // Appends the catalogue's glass panes in catalogue order.
  virtual void GetGlasRuiten(TRuitList& list) = 0;
  // The wind-pressure table.
  virtual TGlasNenTable* GetGlasNenTable() = 0;
};

inline TSessionGlass& SessionGlass() {
  return SessionRole(gSessionRoles.glass);
}
