// Wood weights and glosses: a wood weight writes its name in the catalogue
// of its origin (the program's wood weights live in zyl1, written only in
// the maker's data-entry mode); saving a gloss writes nothing.
#include "DataAccess/kluisData.h"
#include "DataAccess/tableMapper.h"
#include "classes/catalogusSoortenU.h"

namespace {

const TTableMapper<Thoutzwaarte> kHoutzwaarte(
    "Houtzwaarte", {Kolom<Thoutzwaarte>("naam", [](Thoutzwaarte& h) { return h.GetName(); })});

}  // namespace

void TKluisData::SaveNewHoutzwaarte(Thoutzwaarte& houtzwaarte) {
  ZYL_ASSERT(houtzwaarte.GetID() == -1, "SaveNewHoutzwaarte van een opgeslagen houtzwaarte");
  const int catalogue = CatalogueOfOrigin(houtzwaarte.GetOrigin());
  houtzwaarte.SetID(ToObjectId(VoegRijIn(*this, catalogue, kHoutzwaarte, houtzwaarte), catalogue));
}

void TKluisData::UpdateHoutzwaarte(Thoutzwaarte& houtzwaarte) {
  ZYL_ASSERT(houtzwaarte.GetID() != -1, "UpdateHoutzwaarte van een niet opgeslagen houtzwaarte");
  WerkRijBij(*this, CatalogueOfOrigin(houtzwaarte.GetOrigin()), kHoutzwaarte, houtzwaarte,
             houtzwaarte.DbId());
}

void TKluisData::SaveNewGlans(TGlans&) {}
void TKluisData::UpdateGlans(TGlans&) {}
