// The class-to-table registry of the model's persistent classes.
#include "DataAccess/kluisConnection.h"
#include "DataAccess/kluisDataNoUpdate.h"
#include "classes/Glas/glasProfielU.h"
#include "classes/Glas/ruitU.h"
#include "classes/artikelU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/concrArtikelU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/normU.h"
#include "classes/personeelU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/systeemU.h"
#include "classes/toeslagU.h"
#include "classes/verbruikU.h"

// Tells the connection in which table objects of each listed class are stored, by handing it class
// and table name pairs one at a time. The mapping is many to one: the three invoice classes share
// "factuur", the four TToeslag classes share "offerteToeslag", and Tprojectdeel and TSdProjectDeel
// both go to "projectdeel". A table name therefore does not identify a class, and going back from
// a row to its class needs more than this list. The pairs live only for the duration of the call,
// so what must last is whatever AddTableName keeps in the connection.
void RegisterModelTables(TKluisConnection& data) {
  // Exact classes only: a subclass of its own needs its own line.
  const std::pair<TClass, const char*> kTables[] = {
      {TKlant::StaticClass(), "Klant"},
      {TProject::StaticClass(), "project"},
      {Tproducent::StaticClass(), "producent"},
      {Tpersoneel::StaticClass(), "personeel"},
      {Thoutzwaarte::StaticClass(), "houtzwaarte"},
      {TArtikel::StaticClass(), "artikel"},
      {TSysteem::StaticClass(), "systeem"},
      {TVerbruikArtikel::StaticClass(), "verbruikArtikel"},
      {TVerbruikAlgemeen::StaticClass(), "verbruikAlgemeen"},
      {TVerbruikPersoneel::StaticClass(), "verbruikPersoneel"},
      {TIsolatieKlasse::StaticClass(), "IsolKlasse"},
      {TGlasProfielregel::StaticClass(), "glasProfielRegel"},
      {TArtikelPrijs::StaticClass(), "artPrijs"},
      {THoofdProjectdeel::StaticClass(), "hoofdProjectdeel"},
      {TUserNorm::StaticClass(), "norm"},
      {TProfielRegel::StaticClass(), "profielRegel"},
      {TsdPrijsPerEenhRegel::StaticClass(), "sdProjectdeelRegel"},
      {TsdUrenRegel::StaticClass(), "sdProjectdeelRegel"},
      {TCalc::StaticClass(), "werkmateriaal"},
      {TsdPrijsPerEenhCalc::StaticClass(), "werkmateriaal"},
      {TSdUrenCalc::StaticClass(), "werkmateriaal"},
      {Tprojectdeel::StaticClass(), "projectdeel"},
      {TconcrBouwdeel::StaticClass(), "bouwdeel"},
      {Tprofiel::StaticClass(), "profiel"},
      {TconcrBewerking::StaticClass(), "prjdeelRglBewerkingen"},
      {TConcrArtikel::StaticClass(), "concrArtikel"},
      {TSdProjectDeel::StaticClass(), "projectdeel"},
      {TToeslagArbMatkosten::StaticClass(), "offerteToeslag"},
      {TToeslagMatKosten::StaticClass(), "offerteToeslag"},
      {TToeslagVastBedrag::StaticClass(), "offerteToeslag"},
      {TToeslagArbKosten::StaticClass(), "offerteToeslag"},
      {TmeerWerkFactuur::StaticClass(), "factuur"},
      {TRegiewerkFactuur::StaticClass(), "factuur"},
      {TFactuur::StaticClass(), "factuur"},
      {TNodataUpdate::StaticClass(), "noUpdates"},
  };
  // Pairs are passed on in the order listed, with no check here for a class that appears twice. A
  // new persistent class needs only an extra pair above; this loop picks it up unchanged, even
  // when its table is already named by another class.
  for (const auto& [cls, name] : kTables)
    data.AddTableName(cls, name);
}
