// Loading the fixed catalogue lists into the session at start-up: substrates,
// operation kinds and subtypes, building-part kinds and subtypes, building
// parts, operations, glosses, formulas, main article groups and article
// groups from the program catalogue, wood weights and packaging kinds, and
// the VAT values from the user catalogue, and the suppliers and systems of
// both catalogues. A row with an unknown reference is
// reported through the session's user interface and skipped; loading goes on.
// Main thread only.
#pragma once

class TKluisData;
class TZylSessionCatalogus;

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
