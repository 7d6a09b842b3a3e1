// The painting catalogue with glass: a glass substrate with the setting
// operation (220) on single and double glazing (building parts 140 and 141),
// the glass main group (9) with its groups 50 and 60, a few panes, two
// insulation classes, a filled wind-pressure table and the session's profile
// handler.
#pragma once

#include <memory>
#include <vector>

#include "catalogusFixture.h"
#include "classes/Glas/glasNenTableU.h"
#include "classes/Glas/glasProfielU.h"
#include "classes/Glas/ruitU.h"
#include "classes/profielU.h"

class TGlasCatalogus : public TCatalogus {
 public:
  TIsolatieKlasseListO isolatieKlassen;
  TGlasNenTable nen;
  TprofielHandler profielen;

  Tondergrond* glas;
  TBewerking* zetten;
  TBouwdeel *enkel, *dubbel;
  THoofdArtikelGroep* glasGroep;
  TArtikelGroep *enkelGroep, *dubbelGroep;
  TRuit *float4, *gelaagd, *hr, *hrNeon;

  TGlasCatalogus() {
    for (auto [id, naam] : {std::pair{1, "HR"}, std::pair{2, "HR++"}}) {
      auto* klasse = isolatieKlassen.Add(new TIsolatieKlasse(id, true));
      klasse->SetName(naam);
      session.isolatieKlassen.Add(klasse);
    }
    session.nenTabel = &nen;
    session.profielHandler = &profielen;

    glas = Ondergrond(3, "Glas");
    zetten = Bewerking(220, "Zetten", glas);
    enkel = Bouwdeel(140, "Enkel glas", nullptr, glas);
    dubbel = Bouwdeel(141, "Dubbel glas", nullptr, glas);
    glasGroep = Hoofdgroep(9, "Glas", {});
    glasGroep->SetArtikelKlasse(TRuit::StaticClass());
    enkelGroep = Groep(50, "enkel glas", glasGroep, m2);
    dubbelGroep = Groep(60, "dubbel glas", glasGroep, m2);
    float4 = Ruit(2001, "Float", enkelGroep, Eur(20), Eur(50), "4");
    gelaagd = Ruit(2002, "Gelaagd", enkelGroep, Eur(40), Eur(50), "33.2");
    hr = Ruit(2003, "HR++", dubbelGroep, Eur(60), Eur(50), "4-15Ar-4");
    hrNeon = Ruit(2004, "HR+++", dubbelGroep, Eur(90), Eur(50), "6-15Ne-4");
    Norm(1, zetten, enkel, fOppervlak, enkelGroep, 30, 1, m2);
    Norm(1, zetten, dubbel, fOppervlak, dubbelGroep, 45, 1, m2);

    // Standard panes (double glazing named by its leaves, as the table's
    // columns name it) and three rows: the higher, the smaller the areas.
    for (const char* code : {"4", "6", "33.2", "4-4", "6-4"}) {
      auto kolom = std::make_unique<TNENRuit>(-1, true);
      kolom->LeesNENCode(code);
      nen.AddNENRuit(std::move(kolom));
    }
    const std::vector<std::vector<float>> maxima = {{2.5f, 4.0f, 3.2f, 2.5f, 3.5f},
                                                    {1.5f, 3.0f, 2.0f, 1.8f, 2.6f},
                                                    {1.0f, 2.0f, 1.5f, 1.2f, 2.0f}};
    for (int rij = 0; rij < 3; ++rij) {
      auto row = std::make_unique<TGlasNenRow>(rij + 1, true);
      row->MaxOppervlakten().SetValues(maxima[rij]);
      nen.AddRij(std::move(row));
    }
    for (auto [hoogte, rij] : {std::pair{50, 3}, std::pair{10, 1}, std::pair{20, 2}})
      nen.AddRegioBebouwd(std::make_unique<TregioBebouwd>(1, false, hoogte), rij);
    nen.AddRegioBebouwd(std::make_unique<TregioBebouwd>(2, true, 50), 1);
    nen.SorteerSleutels();

    data.calls.clear();
    ui.messages.clear();
  }

  TRuit* Ruit(int id, const char* naam, TArtikelGroep* groep, TMoney inkoop, TMoney percentage,
              const char* code) {
    auto* ruit = static_cast<TRuit*>(artikelen.Add(new TRuit(id, true)));
    ruit->SetName(naam);
    groep->AddArtikel(ruit);
    ruit->SetProducent(fabrikant);
    auto* prijs = prijzen.Add(new TArtikelPrijs(id, true));
    ruit->SetPrijs(prijs);
    prijs->SetPrijs(PrijsInkoop, inkoop);
    prijs->SetPercVerkoop(percentage);
    prijs->SetNeedsSaving(false);
    ruit->SetCode(code);
    ruit->SetNeedsSaving(false);
    return ruit;
  }
};
