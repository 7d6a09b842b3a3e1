// Wood weights and glosses: a wood weight writes its name in the catalogue
// of its origin (the program's wood weights live in zyl1, written only in
// the maker's data-entry mode); saving a gloss writes nothing.
#include "DataAccess/kluisCatalogueStore.h"
#include "DataAccess/tableMapper.h"
#include "classes/catalogusSoortenU.h"

namespace {

const TTableMapper<Thoutzwaarte> kHoutzwaarte(
    "Houtzwaarte", {Kolom<Thoutzwaarte>("naam", [](Thoutzwaarte& h) { return h.GetName(); })});

}  // namespace

void TKluisCatalogueStore::SaveNewHoutzwaarte(Thoutzwaarte& houtzwaarte) {
  ZYL_ASSERT(houtzwaarte.GetID() == -1, "SaveNewHoutzwaarte van een opgeslagen houtzwaarte");
  const int catalogue = db_.CatalogueOfOrigin(houtzwaarte.GetOrigin());
  houtzwaarte.SetID(
      db_.ToObjectId(VoegRijIn(db_, catalogue, kHoutzwaarte, houtzwaarte), catalogue));
}

void TKluisCatalogueStore::UpdateHoutzwaarte(Thoutzwaarte& houtzwaarte) {
  ZYL_ASSERT(houtzwaarte.GetID() != -1, "UpdateHoutzwaarte van een niet opgeslagen houtzwaarte");
  WerkRijBij(db_, db_.CatalogueOfOrigin(houtzwaarte.GetOrigin()), kHoutzwaarte, houtzwaarte,
             houtzwaarte.DbId());
}

void TKluisCatalogueStore::SaveNewGlans(TGlans&) {}
void TKluisCatalogueStore::UpdateGlans(TGlans&) {}
