// Wood weight classes and gloss levels are the only kinds the user may add;
// they write their rows through the data layer.
#include "classes/catalogusSoortenU.h"

#include "DataAccess/ZylData.h"

void Thoutzwaarte::savenew() {
  ZylData().SaveNewHoutzwaarte(*this);
  TNamedIdObject::savenew();
}

void Thoutzwaarte::update() {
  // An unstored class is inserted rather than written to a row it lacks.
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) ZylData().UpdateHoutzwaarte(*this);
  TNamedIdObject::update();
}

void TGlans::savenew() {
  ZYL_ASSERT(GetID() == -1, "TGlans.savenew van een opgeslagen glans");
  ZylData().SaveNewGlans(*this);
  TNamedIdObject::savenew();
}

void TGlans::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) ZylData().UpdateGlans(*this);
  TNamedIdObject::update();
}
