// The fixed catalogue lists, read row by row with the numbered statements.
#include "DataAccess/catalogusLoaderU.h"

#include <memory>

#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/baseSessionUIu.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/producentKolommen.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/formuleU.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

// Runs statement n on the catalogue and calls row for each row; the query is
// closed in all cases.
template <class F>
void ForEachCatalogusRow(TKluisData& data, int n, const TSqlArgs& args, int catalogue, F row) {
  ZYL_ASSERT(data.PrepareStatement(n, args, catalogue), Format("commando %d niet voorbereid", n));
  TKluisQuery& q = data.Query(catalogue);
  try {
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
      row(q);
  } catch (...) {
    q.Close();
    throw;
  }
  q.Close();
}

// Statement 11: the whole table of the program catalogue.
template <class F>
void ForEachProgramRow(TKluisData& data, const char* table, F row) {
  ForEachCatalogusRow(data, 11, {SqlName(table)}, kZyl1, row);
}

int IntOf(TKluisQuery& q, const char* field) {
  return q.FieldByName(field).AsInteger();
}
bool BoolOf(TKluisQuery& q, const char* field) {
  return q.FieldByName(field).AsBoolean();
}
std::string TextOf(TKluisQuery& q, const char* field) {
  return q.FieldByName(field).AsString();
}

// A program item of a simple named list: id, name, visible, origin 0.
template <class TItem, class TList>
TItem* AddNamed(TList& list, TKluisQuery& q, bool withVisible = true) {
  auto* item = new TItem(IntOf(q, "id"), withVisible ? BoolOf(q, "toon") : true);
  list.Add(item);
  item->SetOrigin(OriginProgramma);
  item->SetName(TextOf(q, "naam"));
  item->SetNeedsSaving(false);
  return item;
}

// The main group's property columns, by property number.
const char* const kKenmerkKolommen[] = {"kleur",         "Houtzwaarte", "Oplosmiddelvrij",
                                        "watergedragen", "verpakking",  "glans"};

}  // namespace

void LoadOndergronden(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachCatalogusRow(data, 5, {}, kZyl1, [&](TKluisQuery& q) {
    Tondergrond* o = AddNamed<Tondergrond>(session.Ondergronden(), q);
    o->SetAfkorting(TextOf(q, "afkorting"));
    o->SetNeedsSaving(false);
  });
}

void LoadBewerkingSoorten(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "bewerking", [&](TKluisQuery& q) {
    AddNamed<TBewerkingSoort>(session.BewerkingSoorten(), q);
  });
}

void LoadBewerkingSubtypes(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "BewerkingSubtype", [&](TKluisQuery& q) {
    AddNamed<TBewerkingSubtype>(session.BewerkingSubtypes(), q, false);
  });
}

void LoadBouwdeelSoorten(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachCatalogusRow(data, 10, {}, kZyl1, [&](TKluisQuery& q) {
    TBouwDeelSoort* s = AddNamed<TBouwDeelSoort>(session.BouwdeelSoorten(), q);
    s->SetName(TrimText(s->GetName()));
  });
}

void LoadBouwdeelSubtypes(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "BouwdeelSoortSubtype", [&](TKluisQuery& q) {
    AddNamed<TBouwdeelSubtype>(session.BouwdeelSubtypes(), q, false);
  });
}

void LoadBouwdelen(TKluisData& data, TZylSessionCatalogus& session) {
  ZYL_ASSERT(session.BouwdeelSoorten().Count() > 0 && session.Ondergronden().Count() > 0,
             "bouwdeelsoorten en ondergronden moeten eerst geladen zijn");
  const char* table = "subtypesVoorBouwdeelsoort";
  ForEachProgramRow(data, table, [&](TKluisQuery& q) {
    const int soortId = IntOf(q, "BouwdeelSoortID");
    TBouwDeelSoort* soort = soortId == -1 ? nullptr : session.GetBouwDeelSoortById(soortId);
    if (soort == nullptr) {
      DebugMessageFmt("Verkeerde ID van bouwdeelsoort: %d in tabel %s", soortId, table);
      return;
    }
    const int subtypeId = IntOf(q, "BouwdeelSoortSubtypeID");
    TBouwdeelSubtype* subtype = nullptr;
    if (subtypeId >= 0) {
      subtype = session.GetBouwdeelSubtypeById(subtypeId);
      if (subtype == nullptr) {
        DebugMessageFmt("Verkeerde ID van subtype van bouwdeelsoort: %d in tabel %s", subtypeId,
                        table);
        return;
      }
    }
    const int ondergrondId = IntOf(q, "ondergrondID");
    Tondergrond* ondergrond = session.GetOndergrondById(ondergrondId);
    if (ondergrond == nullptr) {
      DebugMessageFmt("Verkeerde ID voor ondergrond: %d in tabel %s", ondergrondId, table);
      return;
    }
    auto* b = new TBouwdeel(IntOf(q, "id"), true);
    b->Init(soort, subtype, BoolOf(q, "hernoembreedte"), ondergrond);
    b->SetNeedsSaving(false);
    session.Bouwdelen().Add(b);
  });
}

void LoadBewerkingen(TKluisData& data, TZylSessionCatalogus& session) {
  ZYL_ASSERT(session.BewerkingSoorten().Count() > 0 && session.Ondergronden().Count() > 0,
             "bewerkingsoorten en ondergronden moeten eerst geladen zijn");
  const char* table = "SubtypesVoorBewerking";
  ForEachProgramRow(data, table, [&](TKluisQuery& q) {
    const int id = IntOf(q, "id");
    const int subtypeId = IntOf(q, "bewerkingsubtypeID");
    TBewerkingSubtype* subtype = nullptr;
    if (subtypeId > 0) {
      subtype = session.GetBewerkingSubtypeById(subtypeId);
      if (subtype == nullptr) {
        DebugMessageFmt("Kan bewerkingsubtype met ID: %d niet vinden in %s. RecordID: %d.",
                        subtypeId, table, id);
        return;
      }
    }
    const int soortId = IntOf(q, "bewerkingID");
    TBewerkingSoort* soort = session.GetBewerkingSoortById(soortId);
    if (soort == nullptr) {
      DebugMessageFmt("Kan (hoofd)bewerking met ID: %d niet vinden in %s. RecordID: %d.", soortId,
                      table, id);
      return;
    }
    const int ondergrondId = IntOf(q, "ondergrondID");
    Tondergrond* ondergrond = session.GetOndergrondById(ondergrondId);
    if (ondergrond == nullptr) {
      DebugMessageFmt("Kan ondergrond met ID: %d niet vind in %s. RecordID: %d.", ondergrondId,
                      table, id);
      return;
    }
    auto* b = new TBewerking(id, BoolOf(q, "toon"));
    b->Init(soort, ondergrond, subtype);
    b->SetNeedsSaving(false);
    session.Bewerkingen().Add(b);
  });
}

void LoadGlansen(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "Glans", [&](TKluisQuery& q) { AddNamed<TGlans>(session.Glansen(), q); });
}

void LoadFormules(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "formule", [&](TKluisQuery& q) {
    const int id = IntOf(q, "id");
    const int dimensie = IntOf(q, "Dimensie");
    const TClass cls = FormuleResultClassVanDimensie(dimensie);
    if (!cls) {
      DebugMessageFmt("Kan soort formule %d bij formule met id: %d niet vinden", dimensie, id);
      return;
    }
    auto* f = new TFormule(id, BoolOf(q, "toon"));
    session.AddFormule(f);
    f->SetOrigin(OriginProgramma);
    f->SetResultClass(cls);
    f->SetFormuleTekst(TextOf(q, "formule"));
    f->SetDefaultHA(IntOf(q, "defaultHA"));
    f->SetDefaultBA(IntOf(q, "defaultBA"));
    f->SetNeedsSaving(false);
  });
}

void LoadHoofdArtikelGroepen(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "HoofdArtikelGroep", [&](TKluisQuery& q) {
    auto* g = new THoofdArtikelGroep(IntOf(q, "id"), BoolOf(q, "toon"));
    session.AddHoofdArtikelGroep(g);
    g->SetName(TextOf(q, "naam"));
    g->SetArtikelKlasse(g->GetID() == 9 ? TRuit::StaticClass() : TArtikel::StaticClass());
    for (int i = 0; i < 6; ++i)
      g->SetKenmerk(i, BoolOf(q, kKenmerkKolommen[i]));
    g->SetNeedsSaving(false);
  });
}

void LoadArtikelGroepen(TKluisData& data, TZylSessionCatalogus& session) {
  ZYL_ASSERT(session.HoofdArtikelGroepen().Count() > 0 && session.EenheidCount() > 0,
             "hoofdartikelgroepen en eenheden moeten eerst geladen zijn");
  ForEachProgramRow(data, "artikelGroep", [&](TKluisQuery& q) {
    auto* g = AddNamed<TArtikelGroep>(session.ArtikelGroepen(), q);
    const int hoofdId = IntOf(q, "hoofdArtikelGroepID");
    THoofdArtikelGroep* hoofd = session.GetHoofdArtikelGroepById(hoofdId);
    if (hoofd == nullptr)
      DebugMessageFmt("Kan hoofdArtikel met ID: %d niet vinden bij artikelgroep %s", hoofdId,
                      g->GetName());
    else
      g->SetHoofdArtikelGroep(hoofd);
    TUnit* unit = session.GetEenheidById(IntOf(q, "EenheidID"));
    if (unit == nullptr)
      DebugMessageFmt("Kan verbruikeenheid niet vinden bij hoofdartikelgroep met id: %d",
                      g->GetID());
    else
      g->SetEenheid(unit);
    g->SetNeedsSaving(false);
  });
}

void LoadHoutzwaartes(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "houtzwaarte",
                    [&](TKluisQuery& q) { AddNamed<Thoutzwaarte>(session.Houtzwaartes(), q); });
}

void LoadVerpakkingSoorten(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "verpakking", [&](TKluisQuery& q) {
    AddNamed<TVerpakkingSoort>(session.VerpakkingSoorten(), q, false);
  });
}

void LoadBtwValues(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachCatalogusRow(data, 6, {}, kZyl2, [&](TKluisQuery& q) {
    auto* btw = new TBTW(IntOf(q, "id"), StoredToMoney(q.FieldByName("Percentage").AsFloat()));
    session.BtwValues().Add(btw);
    btw->SetOrigin(OriginGebruiker);
    btw->SetVisible(BoolOf(q, "toon"));
    btw->SetNeedsSaving(false);
  });
  session.BtwValues().Sort();
}

namespace {

// A supplier of the catalogue's row; the caller owns it.
std::unique_ptr<Tproducent> ReadProducent(TKluisQuery& q, int catalogue) {
  const int stored = IntOf(q, "id");
  auto p =
      std::make_unique<Tproducent>(TKluisData::ToObjectId(stored, catalogue), BoolOf(q, "toon"));
  p->SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
  p->SetOrigId(IntOf(q, "progID"));
  for (const TProducentKolom& k : kProducentKolommen)
    k.set(KolomObject(*p, k), TextOf(q, k.name));
  if (catalogue == kZyl2) p->SetUserId(stored);
  p->SetLoaded(true);
  p->SetNeedsSaving(false);
  p->GetContactPersoon()->SetNeedsSaving(false);
  return p;
}

}  // namespace

void LoadProducenten(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "producent", [&](TKluisQuery& q) {
    session.AddProducent(ReadProducent(q, kZyl1).release());
  });
  if (IsInvoerModus()) return;
  ForEachCatalogusRow(data, 11, {SqlName("producent")}, kZyl2, [&](TKluisQuery& q) {
    std::unique_ptr<Tproducent> row = ReadProducent(q, kZyl2);
    if (row->GetProgId() < 0) {
      session.AddProducent(row.release());
      return;
    }
    Tproducent* program = session.GetProducentById(row->GetProgId());
    if (program == nullptr || program->GetOrigin() != OriginProgramma) {
      // A copy of a supplier the program no longer delivers (or a second
      // copy of one): the row stays, the supplier is not loaded.
      DebugMessageFmt("Kan producent met id: %d niet vinden bij gebruikersproducent met id: %d",
                      row->GetProgId(), row->GetUserId());
      return;
    }
    program->Assign(row.get());
    program->SetOrigin(OriginGebruiker);
    program->SetUserId(row->GetUserId());
    program->SetOrigId(program->GetID());
    program->SetLoaded(true);
    program->SetNeedsSaving(false);
    program->GetContactPersoon()->SetNeedsSaving(false);
  });
}

void LoadSystemen(TKluisData& data, TZylSessionCatalogus& session) {
  ZYL_ASSERT(session.Ondergronden().Count() > 0, "ondergronden moeten eerst geladen zijn");
  for (const int catalogue : {kZyl1, kZyl2}) {
    if (catalogue == kZyl2 && IsInvoerModus()) break;
    ForEachCatalogusRow(data, 11, {SqlName("systeem")}, catalogue, [&](TKluisQuery& q) {
      const int stored = IntOf(q, "id");
      auto* s = new TSysteem(TKluisData::ToObjectId(stored, catalogue), BoolOf(q, "toon"));
      session.AddSysteem(s);
      s->SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
      if (catalogue == kZyl2) s->SetUserId(stored);
      s->SetName(TextOf(q, "kortTekst"));
      s->SetCode(TKluisData::JoinSysteemCode(TextOf(q, "code"), BoolOf(q, "Nieuwbouw")));
      s->SetOrigId(IntOf(q, "progID"));
      s->SetLangtekst(TextOf(q, "langTekst"));
      const int ondergrondId = IntOf(q, "ondergrondID");
      if (ondergrondId >= 0) s->SetOndergrond(session.GetOndergrondById(ondergrondId));
      s->SetNeedsSaving(false);
    });
  }
}

void LoadCatalogusLijsten(TKluisData& data, TZylSessionCatalogus& session) {
  LoadOndergronden(data, session);
  LoadBewerkingSoorten(data, session);
  LoadHoofdArtikelGroepen(data, session);
  session.GetUnitHandler()->load();
  LoadArtikelGroepen(data, session);
  LoadBouwdeelSoorten(data, session);
  LoadBouwdeelSubtypes(data, session);
  LoadBouwdelen(data, session);
  LoadBewerkingSubtypes(data, session);
  LoadBewerkingen(data, session);
  session.RebuildBewerkingBouwdeelHashes();
  LoadGlansen(data, session);
  LoadFormules(data, session);
  LoadHoutzwaartes(data, session);
  LoadVerpakkingSoorten(data, session);
  LoadBtwValues(data, session);
  LoadProducenten(data, session);
  LoadSystemen(data, session);
}
