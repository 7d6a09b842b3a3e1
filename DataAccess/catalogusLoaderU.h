// Loading the fixed catalogue lists into the session at start-up: substrates,
// operation kinds and subtypes, building-part kinds and subtypes, building
// parts, operations, glosses, formulas, main article groups and article
// groups from the program catalogue, wood weights and packaging kinds, and
// the VAT values from the user catalogue, and the suppliers and systems of
// both catalogues. A row with an unknown reference is
// reported through the session's user interface and skipped; loading goes on.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "DataAccess/kluisData.h"
#include "classes/artikelU.h"
#include "classes/prijsU.h"
#include "classes/producentU.h"

class TDataSet;
class TKluisQuery;
class TZylSessionCatalogus;
class TBaseProgressInfo;

// The lists in the order the start-up loads them; each loader looks up only
// lists loaded before it (asserted). Operations and building parts are hashed
// at the end.
void LoadCatalogusLijsten(TKluisData& data, TZylSessionCatalogus& session);

// The single loaders, in that order.
void LoadOndergronden(TKluisData& data, TZylSessionCatalogus& session);
void LoadBewerkingSoorten(TKluisData& data, TZylSessionCatalogus& session);
void LoadBewerkingSubtypes(TKluisData& data, TZylSessionCatalogus& session);
void LoadBouwdeelSoorten(TKluisData& data, TZylSessionCatalogus& session);
void LoadBouwdeelSubtypes(TKluisData& data, TZylSessionCatalogus& session);
void LoadBouwdelen(TKluisData& data, TZylSessionCatalogus& session);
void LoadBewerkingen(TKluisData& data, TZylSessionCatalogus& session);
void LoadGlansen(TKluisData& data, TZylSessionCatalogus& session);
void LoadFormules(TKluisData& data, TZylSessionCatalogus& session);
void LoadHoofdArtikelGroepen(TKluisData& data, TZylSessionCatalogus& session);
// Needs the units (the unit handler's load) and the main groups.
void LoadArtikelGroepen(TKluisData& data, TZylSessionCatalogus& session);
void LoadHoutzwaartes(TKluisData& data, TZylSessionCatalogus& session);
void LoadVerpakkingSoorten(TKluisData& data, TZylSessionCatalogus& session);
void LoadBtwValues(TKluisData& data, TZylSessionCatalogus& session);
// The program's suppliers, then (outside the data-entry mode) the user's: a
// user row naming a program supplier in progID is merged into it, which
// keeps its program id and becomes origin 1 with the row's id as user id; a
// row naming no loaded program supplier is reported and skipped.
void LoadProducenten(TKluisData& data, TZylSessionCatalogus& session);
// The program's systems, then (outside the data-entry mode) the user's as
// objects of their own; needs the substrates.
void LoadSystemen(TKluisData& data, TZylSessionCatalogus& session);

// ---- Articles and their prices, in both catalogues ----

// The session's catalogue half, which the article and price readers look
// their references up in (asserted).
TZylSessionCatalogus& SessionCatalogus();

// The price rows of one catalogue appended to the list, with the ids of
// their kind: a program price its stored id, a user-made one stored id +
// 600000 and user id, a user copy the program price's id, user id and
// derived-from id.
void LoadArtikelPrijzenVanCatalogue(TKluisData& data, int catalogue, TArtikelPrijsListO& list);
// The program's prices into the session, then (outside the data-entry mode)
// the user's: a user-made price is added, a user copy is merged into the
// program price it names (which keeps its id and becomes origin 1 with the
// copy's user id); the price hash is rebuilt.
void LoadArtikelPrijzen(TKluisData& data, TZylSessionCatalogus& session);
// The current row of table artPrijs of the catalogue into the price.
void ReadArtikelPrijs(TKluisQuery& q, int catalogue, TArtikelPrijs& prijs);

// The article rows of one catalogue appended to the list, each of its
// group's article class; a row whose group is unknown is reported and
// skipped.
void LoadArtikelenOf(TKluisData& data, int catalogue, TArtikelListO& list);
// The program's articles into the session (prices loaded first), then
// (outside the data-entry mode) the user's: a user-made article is added, a
// user copy is merged into the program article it names. Every 100th row
// reports "Initialiseren artikelen" through progress (when given) within
// from..to, split at its middle when both catalogues are read. The article
// hash is rebuilt after each catalogue.
// The user's prices and articles read again into the session in place (its
// objects stay and take the stored values; rows it lacks join it), for a
// session that holds no unsaved article or price. Nothing in the
// data-entry mode.
void VernieuwArtikelen(TKluisData& data, TZylSessionCatalogus& session);
void LoadArtikelen(TKluisData& data, TZylSessionCatalogus& session, int from, int to,
                   const TProgressCallback& progress);
// The current article row of the catalogue into the article: false, after
// the message, when its group is unknown (the article is left as it was).
// Unknown gloss, price or supplier are reported; the article still loads.
bool ReadArtikel(TDataSet& q, int catalogue, TArtikel& artikel);
// Every article's description in one pass over both catalogues, reported
// through progress when given.
void LoadArtikelOmschrijvingen(TKluisData& data, TZylSessionCatalogus& session,
                               TBaseProgressInfo* progress);

// The current supplier row of the catalogue as a new supplier.
std::unique_ptr<Tproducent> ReadProducent(TDataSet& q, int catalogue);
