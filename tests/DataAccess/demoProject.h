// Projects on the demo catalogue for the data-layer tests and benchmarks: a
// full calculation with main parts, parts and lines, measured building
// parts, operations with each norm-time source (one from a system),
// calculation articles, loose operations counted and measured, site factors
// and a discount; and the quick calculations of both kinds. The session must
// hold the demo's fixed lists (LoadCatalogusLijsten); the two articles the
// project uses are the session's, or made here while it has none.
#pragma once

#include <memory>

#include "classes/projectU.h"

class TZylSessionCatalogus;
class Tpersoneel;

// The demo's articles 301 (primer) and 302 (gloss) with their prices.
void ZorgVoorDemoArtikelen(TZylSessionCatalogus& session);

// A new, unstored project "DEMO" with a full calculation of the given size
// (main parts, parts in each, lines in each part). The benchmark declares it
// itself: keep the signature.
std::unique_ptr<TProject> MaakDemoProject(TZylSessionCatalogus& session, int hoofddelen = 2,
                                          int delenPerHoofddeel = 2, int regelsPerDeel = 2);
// Books the minutes of the staff member on the project's work order and saves
// the project with every total stored, as the program leaves a project.
// The benchmark declares it itself: keep the signature.
void BoekEnSlaOp(TProject& project, Tpersoneel& personeel, double minuten);
// A new, unstored project with a quick calculation: kind 1 hours, 2 price per
// unit; three lines in two parts.
std::unique_ptr<TProject> MaakSnelDemoProject(TZylSessionCatalogus& session, int calcSoort);
