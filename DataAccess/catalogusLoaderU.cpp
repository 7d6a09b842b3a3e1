// The fixed catalogue lists, read row by row with the numbered statements.
#include "DataAccess/catalogusLoaderU.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "All/invoerU.h"
#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/producentKolommen.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/formuleU.h"
#include "classes/hash.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/progressInfoU.h"
#include "dbengine/dataset/queryDataSet.h"
#include "platform/scopeGuard.h"

namespace {

// Statement 11: the whole table of the program catalogue.
template <class F>
void ForEachProgramRow(TKluisData& data, const char* table, F row) {
  // Statement 11 is shared by many lists: the table name fills its one parameter, and the
  // catalogue argument decides which database is read. The loaders below that merge user rows call
  // it directly with kZyl2.
  data.ForEachPooledRow(11, {SqlName(table)}, kZyl1, row);
}

int IntOf(TDataSet& q, const char* field) {
  return q.FieldByName(field).AsInteger();
}
bool BoolOf(TDataSet& q, const char* field) {
  return q.FieldByName(field).AsBoolean();
}
std::string TextOf(TDataSet& q, const char* field) {
  return q.FieldByName(field).AsString();
}

// A program item of a simple named list: id, name, visible, origin 0.
template <class TItem, class TList>
TItem* AddNamed(TList& list, TKluisQuery& q, bool withVisible = true) {
  // Without withVisible the column toon is not read at all and the item is visible, as for the
  // subtype and packaging tables.
  auto* item = new TItem(IntOf(q, "id"), withVisible ? BoolOf(q, "toon") : true);
  list.Add(item);
  item->SetOrigin(OriginProgramma);
  item->SetName(TextOf(q, "naam"));
  // Cleared after the setters, so that whatever they mark is undone and a freshly loaded row does
  // not count as changed. A loader that sets more fields afterwards has to clear it again.
  item->SetNeedsSaving(false);
  return item;
}

}  // namespace

void LoadOndergronden(TKluisData& data, TZylSessionCatalogus& session) {
  data.ForEachPooledRow(5, {}, kZyl1, [&](TKluisQuery& q) {
    Tondergrond* o = AddNamed<Tondergrond>(session.Ondergronden(), q);
    o->SetAfkorting(TextOf(q, "afkorting"));
    // AddNamed cleared the mark before the abbreviation was set, hence the second time.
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
  data.ForEachPooledRow(10, {}, kZyl1, [&](TKluisQuery& q) {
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
  // With either list empty every row would fail its lookup and be dropped with a message, so a
  // wrong load order is stopped here instead. The subtypes are not asserted, yet must be loaded
  // too.
  ZYL_ASSERT(session.BouwdeelSoorten().Count() > 0 && session.Ondergronden().Count() > 0,
             "bouwdeelsoorten en ondergronden moeten eerst geladen zijn");
  const char* table = "subtypesVoorBouwdeelsoort";
  ForEachProgramRow(data, table, [&](TKluisQuery& q) {
    const int soortId = IntOf(q, "BouwdeelSoortID");
    // A kind is required: -1 skips the lookup but ends in the same report and skip as an unknown
    // id.
    TBouwDeelSoort* soort = soortId == -1 ? nullptr : session.GetBouwDeelSoortById(soortId);
    if (soort == nullptr) {
      DebugMessageFmt("Verkeerde ID van bouwdeelsoort: %d in tabel %s", soortId, table);
      return;
    }
    const int subtypeId = IntOf(q, "BouwdeelSoortSubtypeID");
    TBouwdeelSubtype* subtype = nullptr;
    // A negative subtype id means a part without subtype, which still loads. From 0 up the id must
    // exist: -1 gives a null subtype, while an id missing from the list drops the row.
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
    // Created only after all references are resolved, so the early returns above have nothing to
    // free. The visibility is fixed at true; no column is read for it.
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
    // Here 0 also means no subtype, unlike in LoadBouwdelen, where 0 is looked up. Only a positive
    // id that is missing drops the row.
    if (subtypeId > 0) {
      subtype = session.GetBewerkingSubtypeById(subtypeId);
      if (subtype == nullptr) {
        DebugMessageFmt("Kan bewerkingsubtype met ID: %d niet vinden in %s. RecordID: %d.",
                        subtypeId, table, id);
        return;
      }
    }
    // The kind has no value for "none": any id that is not found, negative ones included, drops
    // the operation.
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
    // The stored dimension selects the class of the formula's result. A dimension without a class
    // drops the row before a formula object exists.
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
    // Main group 9 is the only one whose articles are panes. The class set here matters later:
    // ForEachArtikelRij creates each article from its group's class, and ReadArtikel leaves the
    // code of a TRuit alone.
    g->SetArtikelKlasse(g->GetID() == 9 ? TRuit::StaticClass() : TArtikel::StaticClass());
    // The features 0 to 5 each have a column of their own, whose name comes from the index.
    // Features and column names must therefore keep the same order.
    for (int i = 0; i < 6; ++i)
      g->SetKenmerk(i, BoolOf(q, TKluisData::HoofdArtikelGroepVeldNaam(i).c_str()));
    g->SetNeedsSaving(false);
  });
}

void LoadArtikelGroepen(TKluisData& data, TZylSessionCatalogus& session) {
  ZYL_ASSERT(session.HoofdArtikelGroepen().Count() > 0 && session.EenheidCount() > 0,
             "hoofdartikelgroepen en eenheden moeten eerst geladen zijn");
  ForEachProgramRow(data, "artikelGroep", [&](TKluisQuery& q) {
    // The group joins the session before its references are checked. An unknown main group or unit
    // is therefore reported but does not drop the group, and its articles can still load.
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
  // The VAT values exist in the user catalogue only, so they get the user origin and are read in
  // the data-entry mode as well.
  data.ForEachPooledRow(6, {}, kZyl2, [&](TKluisQuery& q) {
    auto* btw = new TBTW(IntOf(q, "id"), StoredToMoney(q.FieldByName("Percentage").AsFloat()));
    session.BtwValues().Add(btw);
    btw->SetOrigin(OriginGebruiker);
    btw->SetVisible(BoolOf(q, "toon"));
    btw->SetNeedsSaving(false);
  });
  session.BtwValues().Sort();
}

std::unique_ptr<Tproducent> ReadProducent(TDataSet& q, int catalogue) {
  const int stored = IntOf(q, "id");
  // ToObjectId keeps the two catalogues' ids apart in one session list. The bare stored id of a
  // user row survives as its user id, which is what refers back to the row.
  auto p =
      std::make_unique<Tproducent>(TKluisData::ToObjectId(stored, catalogue), BoolOf(q, "toon"));
  p->SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
  p->SetOrigId(IntOf(q, "progID"));
  // The column table drives the reading: each entry has a column name and a setter, and
  // KolomObject picks the object that setter writes to. The contact person has its own saving
  // mark, which is why it is cleared separately below.
  for (const TProducentKolom& k : kProducentKolommen)
    k.set(KolomObject(*p, k), TextOf(q, k.name));
  if (catalogue == kZyl2) p->SetUserId(stored);
  p->SetLoaded(true);
  p->SetNeedsSaving(false);
  p->GetContactPersoon()->SetNeedsSaving(false);
  return p;
}

void LoadProducenten(TKluisData& data, TZylSessionCatalogus& session) {
  ForEachProgramRow(data, "producent", [&](TKluisQuery& q) {
    session.AddProducent(ReadProducent(q, kZyl1).release());
  });
  // In the data-entry mode the user catalogue's suppliers are left out and the program's stay as
  // delivered.
  if (IsInvoerModus()) return;
  data.ForEachPooledRow(11, {SqlName("producent")}, kZyl2, [&](TKluisQuery& q) {
    std::unique_ptr<Tproducent> row = ReadProducent(q, kZyl2);
    // Recorded before the branches, so the version read is known for every user row, also for one
    // that is reported and not loaded. The key is the stored id, not the object id.
    data.RijVersies().Gelezen(kZyl2, "producent", row->GetUserId(), q);
    // A negative progID marks a supplier the user made, which joins the list as an object of its
    // own.
    if (row->GetProgId() < 0) {
      session.AddProducent(row.release());
      return;
    }
    Tproducent* program = session.GetProducentById(row->GetProgId());
    // The origin test also catches a second copy, because the first merge below turns the
    // supplier's origin into OriginGebruiker.
    if (program == nullptr || program->GetOrigin() != OriginProgramma) {
      // A copy of a supplier the program no longer delivers (or a second
      // copy of one): the row stays, the supplier is not loaded.
      DebugMessageFmt("Kan producent met id: %d niet vinden bij gebruikersproducent met id: %d",
                      row->GetProgId(), row->GetUserId());
      return;
    }
    // The values are copied into the existing object, so pointers to it stay valid; the row object
    // is freed on return. For example, user row 7 with progID 40 leaves supplier 40 with id 40,
    // user id 7 and derived-from id 40.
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
  // The program rows come first, then the user's. User systems are never merged: progID is only
  // kept as the derived-from id, so a copy and its original are both in the list.
  for (const int catalogue : {kZyl1, kZyl2}) {
    if (catalogue == kZyl2 && IsInvoerModus()) break;
    data.ForEachPooledRow(11, {SqlName("systeem")}, catalogue, [&](TKluisQuery& q) {
      const int stored = IntOf(q, "id");
      auto* s = new TSysteem(TKluisData::ToObjectId(stored, catalogue), BoolOf(q, "toon"));
      session.AddSysteem(s);
      s->SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
      if (catalogue == kZyl2) s->SetUserId(stored);
      s->SetName(TextOf(q, "kortTekst"));
      // The session holds one code, while the table has a code and a Nieuwbouw flag;
      // JoinSysteemCode combines the two.
      s->SetCode(TKluisData::JoinSysteemCode(TextOf(q, "code"), BoolOf(q, "Nieuwbouw")));
      s->SetOrigId(IntOf(q, "progID"));
      s->SetLangtekst(TextOf(q, "langTekst"));
      const int ondergrondId = IntOf(q, "ondergrondID");
      // A negative id means no substrate, and the system is left without one.
      if (ondergrondId >= 0) s->SetOndergrond(session.GetOndergrondById(ondergrondId));
      s->SetNeedsSaving(false);
    });
  }
}

// ---- Articles and their prices ----

TZylSessionCatalogus& SessionCatalogus() {
  // The article readers look references up here, while LoadArtikelen and VernieuwArtikelen add to
  // the session they are given. Both must be the same catalogue, or articles would point at
  // objects of another one.
  auto* s = dynamic_cast<TZylSessionCatalogus*>(&SessionCatalogue());
  ZYL_ASSERT(s != nullptr, "de sessie heeft geen catalogus");
  return *s;
}

void ReadArtikelPrijs(TKluisQuery& q, int catalogue, TArtikelPrijs& prijs) {
  const int stored = IntOf(q, "id");
  const int progId = IntOf(q, "progID");
  prijs.SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
  prijs.SetPrijs(PrijsInkoop, StoredToMoney(q.FieldByName("inkoop").AsFloat()));
  prijs.SetPrijsDatum(YMDTextToDate(TextOf(q, "Prijsdatum")));
  prijs.SetPercVerkoop(StoredToMoney(q.FieldByName("percVerkoop").AsFloat()));
  prijs.SetOrigId(progId);
  prijs.SetVisible(BoolOf(q, "toon"));
  // User row 12 with progID -1 gets id 600012; with progID 345 it gets id 345, the same as the
  // program price it copies. Both have user id 12. Because of that shared id a copy must not be
  // listed beside its original.
  if (catalogue == kZyl2) {
    prijs.SetUserId(stored);
    // A user copy stands in for the program price it names.
    prijs.SetID(progId < 0 ? TKluisData::ToObjectId(stored, kZyl2) : progId);
  } else {
    prijs.SetID(stored);
  }
  prijs.SetNeedsSaving(false);
}

void LoadArtikelPrijzenVanCatalogue(TKluisData& data, int catalogue, TArtikelPrijsListO& list) {
  data.ForEachPooledRow(11, {SqlName("artPrijs")}, catalogue, [&](TKluisQuery& q) {
    auto prijs = std::make_unique<TArtikelPrijs>();
    ReadArtikelPrijs(q, catalogue, *prijs);
    list.Add(prijs.release());
  });
}

void LoadArtikelPrijzen(TKluisData& data, TZylSessionCatalogus& session) {
  TArtikelPrijsListO& prijzen = session.ArtikelPrijzen();
  LoadArtikelPrijzenVanCatalogue(data, kZyl1, prijzen);
  if (!IsInvoerModus()) {
    // The user rows are read into a list of their own, since a copy has the id of a program price
    // that is already in the session's list.
    TArtikelPrijsListO gebruiker;
    LoadArtikelPrijzenVanCatalogue(data, kZyl2, gebruiker);
    THash programma;
    // Built before any user-made price is added, so a copy is matched against program prices only.
    programma.Build(prijzen, kKleineHashBuckets);
    // Runs backwards because Extract removes the entry at i; the indexes still to come do not
    // shift. User-made prices thus join in the reverse of the order read.
    for (int i = gebruiker.Count() - 1; i >= 0; --i) {
      TArtikelPrijs* rij = gebruiker.Get(i);
      if (rij->GetProgId() == -1) {
        ZYL_ASSERT(rij->GetUserId() >= 0, "gebruikersprijs zonder gebruikers-id");
        prijzen.Add(gebruiker.Extract(i));
        continue;
      }
      auto* prijs = static_cast<TArtikelPrijs*>(programma.FindById(rij->GetProgId()));
      // A copy whose program price is gone stays behind in the temporary list and does not reach
      // the session.
      if (prijs != nullptr) {
        // Copying into the program price keeps the object itself in place. Origin, user id and
        // derived-from id are set after Assign, so that they describe the merged price and not the
        // row.
        prijs->Assign(rij);
        prijs->SetOrigin(OriginGebruiker);
        prijs->SetUserId(rij->GetUserId());
        prijs->SetOrigId(prijs->GetID());
        prijs->SetNeedsSaving(false);
      }
    }
  }
  // Needed in both modes and after the last change to the list: reading the articles looks prices
  // up by id.
  session.RebuildPrijsHash();
}

namespace {

// Moves a session article to another group, or gives a new one its group.
void ZetArtikelGroep(TArtikel& artikel, TArtikelGroep* groep) {
  TArtikelGroep* oud = artikel.GetArtikelGroep();
  if (oud == groep) return;
  // An article that is new or not yet in the session gets just its group pointer; it enters the
  // group's list when the session adds it. Only a session article is moved between the lists of
  // both groups, and then groep must not be null.
  if (oud == nullptr || SessionCatalogus().Artikelen().IndexOf(&artikel) < 0) {
    artikel.SetArtikelGroep(groep);
    return;
  }
  oud->VerwijderArtikel(&artikel);
  groep->AddArtikel(&artikel);
}

// None when the kind or the unit is unknown or the size is negative.
void ReadVerpakking(TDataSet& q, TArtikel& artikel) {
  TZylSessionCatalogus& s = SessionCatalogus();
  TVerpakkingSoort* soort = s.GetVerpakkingSoortById(IntOf(q, "verpSoort"));
  TUnit* eenheid = s.GetEenheidById(IntOf(q, "verpEenh"));
  const double grootte = q.FieldByName("verpSize").AsFloat();
  // A size of 0 is accepted. Both outcomes replace the packaging the article had, so reading an
  // article again leaves no old one behind.
  if (soort == nullptr || eenheid == nullptr || grootte < 0) {
    artikel.AssignVerpakking(nullptr);
    return;
  }
  auto verpakking = std::make_unique<TVerpakking>(&artikel);
  verpakking->SetGegevens(soort, eenheid, grootte);
  artikel.AssignVerpakking(std::move(verpakking));
}

}  // namespace

bool ReadArtikel(TDataSet& q, int catalogue, TArtikel& artikel) {
  TZylSessionCatalogus& s = SessionCatalogus();
  const int groepId = IntOf(q, "ArtikelGroepID");
  TArtikelGroep* groep = s.GetArtikelGroepById(groepId);
  // This check has to stay ahead of every setter: callers rely on false meaning that nothing in
  // the article was changed.
  if (groep == nullptr) {
    DebugMessageFmt("Artikel met ID: %d heeft een niet bestaande artikelgroep met id %d",
                    artikel.GetID(), groepId);
    return false;
  }
  artikel.SetUserId(catalogue == kZyl2 ? IntOf(q, "id") : -1);
  ZetArtikelGroep(artikel, groep);
  artikel.SetHoutzwaarte(s.GetHoutzwaarteById(IntOf(q, "houtzwaarte")));
  artikel.SetVisible(BoolOf(q, "toon"));
  artikel.SetName(TextOf(q, "NAAM"));
  // A pane's code is its build-up, read with its glass information.
  if (!artikel.InheritsFrom(TRuit::StaticClass())) artikel.SetCode(TextOf(q, "code"));
  const int glansId = IntOf(q, "GlansID");
  artikel.SetGlans(s.GetGlansById(glansId));
  artikel.SetOplosmiddelvrij(BoolOf(q, "oplosmiddelvrij"));
  artikel.SetWatergedragen(BoolOf(q, "watergedragen"));
  artikel.SetKleur(TextOf(q, "kleur"));
  ReadVerpakking(q, artikel);

  const int prijsId = IntOf(q, "prijs");
  TArtikelPrijs* prijs = s.GetArtikelPrijsById(prijsId);
  if (prijs == nullptr) {
    // A user article's price may be missing too: its row is outside input
    // and reported like a program article's.
    artikel.SetPrijs(nullptr);
    DebugMessageFmt("Kan prijs met id %d niet vinden bij artikel %s  met id %d", prijsId,
                    artikel.GetPadTekst(), artikel.GetID());
  } else {
    // A shared (program or copied) price stays with the article that has it.
    TObject* eigenaar = prijs->GetOwner();
    const bool houdEigenaar = eigenaar != nullptr && eigenaar != &artikel &&
                              (prijs->GetProgId() != -1 || prijs->GetOrigin() == OriginProgramma);
    artikel.SetPrijs(prijs);
    if (houdEigenaar) {
      prijs->ClearOwner();
      prijs->SetOwner(eigenaar);
    }
  }

  const int producentId = IntOf(q, "PRODUCENTID");
  // A negative id means no supplier and is not reported; only an id from 0 up that is not found
  // gives the message below.
  Tproducent* producent = producentId < 0 ? nullptr : s.GetProducentById(producentId);
  artikel.SetProducent(producent);
  if (producent == nullptr && producentId >= 0)
    DebugMessageFmt("Kan producent met id: %s van artikel %s niet vinden (artikelId=%s)",
                    IntToDottedText(producentId), "'" + artikel.GetPadTekst() + "'",
                    IntToDottedText(artikel.GetID()));
  // A missing gloss is reported only for an article that has the gloss feature; for others it is
  // normal.
  if (artikel.GetGlans() == nullptr && artikel.HeeftKenmerk(kmGlans))
    DebugMessageFmt("Kan glans met id: %d van artikel %s (id=%d) niet vinden", glansId,
                    artikel.GetName(), artikel.GetID());
  artikel.SetNeedsSaving(false);
  return true;
}

namespace {

// Each article row of the catalogue as a new article of its group's class;
// rows with an unknown group are reported and skipped. report gets the rows
// read so far at every 100th.
template <class F>
void ForEachArtikelRij(TKluisData& data, int catalogue, const std::function<void(int)>& report,
                       F take) {
  TZylSessionCatalogus& s = SessionCatalogus();
  int rows = 0;
  data.ForEachPooledRow(11, {SqlName("artikel")}, catalogue, [&](TKluisQuery& q) {
    // Skipped rows count too, so the progress follows the rows read. An empty report is allowed,
    // as LoadArtikelenOf passes one.
    if (++rows % 100 == 0 && report) report(rows);
    const int stored = IntOf(q, "id");
    const int groepId = IntOf(q, "ArtikelGroepID");
    // The group is needed before the object exists, because it decides the class to create.
    // ReadArtikel looks it up again for itself.
    TArtikelGroep* groep = s.GetArtikelGroepById(groepId);
    if (groep == nullptr) {
      DebugMessageFmt("Kan artikelgroep met ID %d niet vinden bij artikel met ID: %d in %s",
                      groepId, stored, catalogue == kZyl2 ? "zyl2" : "zyl1");
      return;
    }
    // A group left without its main group makes plain articles.
    const TClass cls = groep->GetHoofdArtikelGroep() != nullptr ? groep->GetArtikelClass()
                                                                : TArtikel::StaticClass();
    // The cast relies on every article class set on a main group deriving from TArtikel.
    std::unique_ptr<TArtikel> artikel(
        static_cast<TArtikel*>(NewIdObject(cls, TKluisData::ToObjectId(stored, catalogue), true)));
    artikel->SetOrigin(catalogue == kZyl2 ? OriginGebruiker : OriginProgramma);
    if (catalogue == kZyl2) artikel->SetOrigId(IntOf(q, "progID"));
    if (!ReadArtikel(q, catalogue, *artikel)) return;
    // Recorded only for rows that loaded, under the stored id.
    if (catalogue == kZyl2) data.RijVersies().Gelezen(kZyl2, "artikel", stored, q);
    take(std::move(artikel));
  });
}

// The percent of the rows read within from..to: 8000 rows fill it.
std::function<void(int)> ArtikelVoortgang(const TProgressCallback& progress, int from, int to) {
  if (!progress) return {};
  // The callback is captured by reference, so the returned function must not outlive the caller's
  // progress object.
  return [&progress, from, to](int rows) {
    // With 0..50, row 4000 gives 25 and row 8000 gives 50. Row 12000 would give 75 and is held at
    // 50 by the minimum, so a larger table does not run past its part.
    const double percent = from + static_cast<double>(to - from) * rows / 8000.0;
    progress("Initialiseren artikelen", std::min(to, static_cast<int>(std::lround(percent))));
  };
}

// A session article takes over a user row read as a new object (freed by
// the caller): the user's copy of a program article, or (kopie false) the
// row of a user-made article read again.
void NeemArtikelRijOver(TArtikel& artikel, TArtikel& rij, bool kopie) {
  // Group and visibility are kept before AssignArtikel overwrites them; both are needed below.
  TArtikelGroep* oud = artikel.GetArtikelGroep();
  const bool zichtbaar = artikel.IsVisible();
  artikel.AssignArtikel(&rij);
  TArtikelGroep* nieuw = artikel.GetArtikelGroep();
  if (nieuw != oud) {
    // AssignArtikel changed only the pointer. The old group is put back first, because
    // ZetArtikelGroep returns at once when the groups are equal, and the article would then stay
    // in the old group's list.
    artikel.SetArtikelGroep(oud);
    ZetArtikelGroep(artikel, nieuw);
  }
  // A program article that was hidden stays hidden, even when the user's copy is visible. For a
  // user-made article the row's own value counts.
  if (kopie && !zichtbaar) artikel.SetVisible(false);
  // The row took the price's ownership when nobody had it.
  artikel.SetPrijs(artikel.GetPrijs());
  artikel.SetOrigin(OriginGebruiker);
  artikel.SetUserId(rij.GetUserId());
  if (kopie) artikel.SetOrigId(artikel.GetID());
  // The row is about to be freed and its packaging was built for the row, so the article gets a
  // copy.
  artikel.AssignVerpakkingKopie(rij.GetVerpakking());
  artikel.SetNeedsSaving(false);
}

void MergeArtikelKopie(TArtikel& programma, TArtikel& rij) {
  NeemArtikelRijOver(programma, rij, true);
}

}  // namespace

void LoadArtikelenOf(TKluisData& data, int catalogue, TArtikelListO& list) {
  // Nothing is merged here: user copies come out as separate articles with their own object id and
  // progID as derived-from id.
  ForEachArtikelRij(data, catalogue, {},
                    [&](std::unique_ptr<TArtikel> a) { list.Add(a.release()); });
}

void LoadArtikelen(TKluisData& data, TZylSessionCatalogus& session, int from, int to,
                   const TProgressCallback& progress) {
  const bool beide = !IsInvoerModus();
  // With both catalogues 0..100 is split into 0..50 and 50..100; in the data-entry mode the
  // program articles fill the whole range.
  const int midden = beide ? (from + to) / 2 : to;
  ForEachArtikelRij(data, kZyl1, ArtikelVoortgang(progress, from, midden),
                    [&](std::unique_ptr<TArtikel> a) {
                      ZYL_ASSERT(a->IsProgramItem(), "programma-artikel van een gebruiker");
                      // Read before the call: in one argument list, release() could empty the
                      // pointer before the group is asked for.
                      TArtikelGroep* groep = a->GetArtikelGroep();
                      session.AddArtikel(a.release(), groep, false);
                    });
  // The merge below finds program articles by id, so the index must cover them before the first
  // user row is handled.
  session.RebuildArtikelIndex();
  if (!beide) return;
  // The user rows are collected first, so the session's articles change only after the reading is
  // done.
  std::vector<std::unique_ptr<TArtikel>> rijen;
  ForEachArtikelRij(data, kZyl2, ArtikelVoortgang(progress, midden, to),
                    [&](std::unique_ptr<TArtikel> a) { rijen.push_back(std::move(a)); });
  for (auto it = rijen.rbegin(); it != rijen.rend(); ++it) {
    std::unique_ptr<TArtikel>& rij = *it;
    if (rij->GetProgId() < 0) {
      TArtikelGroep* groep = rij->GetArtikelGroep();
      session.AddArtikel(rij.release(), groep, false);
      continue;
    }
    TArtikel* programma = session.GetArtikelById(rij->GetProgId());
    // Stricter than for suppliers and prices: a copy without its program article is asserted, not
    // reported or dropped.
    ZYL_ASSERT(programma != nullptr && programma->IsProgramItem(),
               Format("gebruikerskopie van een onbekend artikel %d", rij->GetProgId()));
    MergeArtikelKopie(*programma, *rij);
  }
  // The user-made articles just added are not in the first index.
  session.RebuildArtikelIndex();
}

void VernieuwArtikelen(TKluisData& data, TZylSessionCatalogus& session) {
  if (IsInvoerModus()) return;
  // Prices first: the articles read below point at them.
  TArtikelPrijsListO prijsRijen;
  LoadArtikelPrijzenVanCatalogue(data, kZyl2, prijsRijen);
  for (int i = prijsRijen.Count() - 1; i >= 0; --i) {
    TArtikelPrijs* rij = prijsRijen.Get(i);
    // One lookup serves both kinds, since ReadArtikelPrijs already gave a copy the program price's
    // id and a user-made price its shifted id.
    TArtikelPrijs* prijs = session.GetArtikelPrijsById(rij->GetID());
    if (prijs == nullptr) {
      // A user-made price that is new joins the session; a copy without its program price is
      // passed over.
      if (rij->GetProgId() == -1) session.AddArtikelPrijs(prijsRijen.Extract(i));
      continue;
    }
    prijs->Assign(rij);
    prijs->SetUserId(rij->GetUserId());
    prijs->SetOrigId(rij->GetProgId() == -1 ? -1 : prijs->GetID());
    prijs->SetNeedsSaving(false);
  }
  // Has to come before the articles are read, so that they find the prices just added.
  session.RebuildPrijsHash();
  std::vector<std::unique_ptr<TArtikel>> rijen;
  ForEachArtikelRij(data, kZyl2, {},
                    [&](std::unique_ptr<TArtikel> a) { rijen.push_back(std::move(a)); });
  for (std::unique_ptr<TArtikel>& rij : rijen) {
    const bool kopie = rij->GetProgId() >= 0;
    // A copy is looked up by the program article's id, a user-made article by its own object id,
    // the same ids the first load gave them.
    if (TArtikel* artikel = session.GetArtikelById(kopie ? rij->GetProgId() : rij->GetID())) {
      NeemArtikelRijOver(*artikel, *rij, kopie);
    } else if (!kopie) {
      // Only a new user-made article joins; a copy with no program article is freed with the
      // vector.
      TArtikelGroep* groep = rij->GetArtikelGroep();
      session.AddArtikel(rij.release(), groep, false);
    }
  }
  // Values taken over may include names and groups, so the session's list and each group's list
  // are sorted again. The index is rebuilt last, on the final list.
  session.Artikelen().SortByName();
  for (TArtikelGroep* g : session.ArtikelGroepen())
    g->SortArtikelen();
  session.RebuildArtikelIndex();
}

void LoadArtikelOmschrijvingen(TKluisData& data, TZylSessionCatalogus& session,
                               TBaseProgressInfo* progress) {
  // The step delay is set to 0 for the many small steps below and restored by the guard further
  // down, also when reading throws.
  const int delay = progress != nullptr ? progress->GetStepDelay() : 0;
  TprogressIntervals delen;
  if (progress != nullptr) {
    progress->SetStepDelay(0);
    progress->SetMessage("Artikelomschrijvingen laden");
    // The program catalogue takes the first 70 percent of the job, the user's the last 30;
    // leesDeel picks its part by index.
    splitCurrJobProgress(*progress, {70, 30}, delen);
  }
  auto leesDeel = [&](int catalogue, int deel) {
    if (progress != nullptr) progress->SetIntervalRec(delen[deel]);
    data.PrepareStatement(11, {SqlName("artikel")}, catalogue);
    TKluisQuery& q = data.Query(catalogue);
    // Set up before Open, so the query is closed on every way out of the part.
    auto sluit = platform::OnExit([&q] { q.Close(); });
    q.Open();
    const int count = q.RecordCount();
    int rows = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      const int stored = IntOf(q, "id");
      int id = stored;
      if (catalogue == kZyl2) {
        const int progId = IntOf(q, "progID");
        // Follows the ids of the merge: a copy's description goes to the program article it was
        // merged into, a user-made one's to its shifted id.
        id = progId == -1 ? TKluisData::ToObjectId(stored, kZyl2) : progId;
      }
      // Rows whose article was not loaded are passed over but still count for the progress.
      if (TArtikel* a = session.GetArtikelById(id))
        a->SetOmschrijvingGeladen(TextOf(q, "omschrijving"));
      ++rows;
      if (progress != nullptr)
        progress->SetPosition(count == 0 ? 100.0f : static_cast<float>(rows) * 100 / count);
    }
  };
  auto vertraging = platform::OnExit([&] {
    if (progress != nullptr) progress->SetStepDelay(delay);
  });
  // The program part must run first: the user's text then overwrites the delivered one on a merged
  // article.
  leesDeel(kZyl1, 0);
  if (!IsInvoerModus()) {
    if (progress != nullptr) progress->SetMessage("Gewijzigde artikelomschrijvingen laden");
    leesDeel(kZyl2, 1);
  }
}

void LoadCatalogusLijsten(TKluisData& data, TZylSessionCatalogus& session) {
  LoadOndergronden(data, session);
  LoadBewerkingSoorten(data, session);
  LoadHoofdArtikelGroepen(data, session);
  // The units must be there before the article groups, which assert them and look their
  // consumption unit up in them.
  session.GetUnitHandler()->load();
  LoadArtikelGroepen(data, session);
  LoadBouwdeelSoorten(data, session);
  LoadBouwdeelSubtypes(data, session);
  LoadBouwdelen(data, session);
  // LoadBewerkingen does not assert the subtypes, so only this order protects it: without them
  // every operation with a subtype would be dropped.
  LoadBewerkingSubtypes(data, session);
  LoadBewerkingen(data, session);
  // Both lists are complete only now; operations or parts added later would need the hashes built
  // again.
  session.RebuildBewerkingBouwdeelHashes();
  LoadGlansen(data, session);
  LoadFormules(data, session);
  LoadHoutzwaartes(data, session);
  LoadVerpakkingSoorten(data, session);
  LoadBtwValues(data, session);
  LoadProducenten(data, session);
  LoadSystemen(data, session);
  // Prices and then articles come last, because an article row refers to its group, gloss, wood
  // weight, packaging kind, unit, supplier and price, all looked up while it is read.
  session.LoadArtikelPrijzen();
  session.LoadArtikelen(0, 100);
}
