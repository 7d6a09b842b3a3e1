// Wood weight classes and gloss levels are the only kinds the user may add;
// they write their rows through the data layer.
#include "classes/catalogusSoortenU.h"

#include "classes/ports/catalogueStore.h"

void Thoutzwaarte::savenew() {
  CatalogueStore().SaveNewHoutzwaarte(*this);
  TNamedIdObject::savenew();
}

void Thoutzwaarte::update() {
  // An unstored class is inserted rather than written to a row it lacks.
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) CatalogueStore().UpdateHoutzwaarte(*this);
  TNamedIdObject::update();
}

void TGlans::savenew() {
  ZYL_ASSERT(GetID() == -1, "TGlans.savenew van een opgeslagen glans");
  CatalogueStore().SaveNewGlans(*this);
  TNamedIdObject::savenew();
}

void TGlans::update() {
  if (GetID() == -1) {
    savenew();
    return;
  }
  if (NeedsSaving()) CatalogueStore().UpdateGlans(*this);
  TNamedIdObject::update();
}
