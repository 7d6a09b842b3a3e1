// The articles a quotation needs: its calculation articles turned into
// consumption articles (one per catalogue article and sales price, the
// consumption summed) and written as paragraphs with tab stops.
// Thread-safety: GUI thread only (reads the calculation).
#pragma once

#include "UI/printpreview/core/alineaModelU.h"

class TCalc;
class TVerbruikArtikelListO;

// Sorted by article name, then sales price; a calculation article without
// catalogue article is reported and left out.
void MaakVerbruikArtikelen(TCalc& calc, TVerbruikArtikelListO& lijst);
// A header and one paragraph per article, in the marker's font; nothing
// without articles.
void BouwOfferteArtikelen(TCalc& calc, TAlineaModel& model);
