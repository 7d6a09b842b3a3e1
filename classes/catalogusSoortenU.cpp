// Wood weight classes and gloss levels belong to the program catalogue; their
// saves go through the data layer, which writes a wood weight's name there
// (in the maker's data-entry mode) and nothing for a gloss.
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
