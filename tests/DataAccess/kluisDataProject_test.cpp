// Projects on the demo catalogue stored, forgotten and read back field by
// field to the same totals; deleting one leaves none of its rows; the
// project row's columns, the site factors, the stored dimensions and the
// messages of rows that name what is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <filesystem>
#include <fstream>
#include "All/xmlU.h"
#include "All/zylText.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/projectFotoU.h"
#include "DataAccess/projectSlotU.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/concrArtikelU.h"
#include "classes/formuleU.h"
#include "classes/klantU.h"
#include "classes/meetstaatU.h"
#include "classes/profielU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"
#include "dataAccessFixture.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"
#include "kluis/kluisError.h"
#include "recordingSessionUI.h"

namespace {

// Shared ground of the tests below: they let the program save a project, read it back into new
// objects, and check the rows themselves by counting them per table or by reading one field. The
// demo catalogue, the recording user interface and the database names come from the base fixture.
class ProjectRows : public TDemoCatalogusTest {
 protected:
  TKluisData& D() { return *demoData; }

  // Every zyl2 table with its number of rows.
  std::map<std::string, int> Rijen() {
    std::map<std::string, int> rows;
    // The table names are taken from the catalogue and not from a list here, so comparing two of
    // these maps also finds a row left behind in a table that the test itself does not think of.
    for (int i = 0; i < D().TableCountOfCatalogue(kZyl2); ++i) {
      const std::string name = D().GetTableOfCatalogue(kZyl2, i);
      rows[name] = RowCount(zyl2, name);
    }
    return rows;
  }

  // Reads the project into new objects, so that values a test still holds in memory cannot stand
  // in for what the rows say. The id is the one thing the empty project is given, so it has to be
  // set before load().
  std::unique_ptr<TProject> Herlaad(int id) {
    auto project = std::make_unique<TEmptyProject>();
    project->SetID(id);
    project->load();
    return project;
  }

  // The cast to a reference throws std::bad_cast when the project has another kind of photo
  // handler, so a test ends there and does not go on with a wrong type.
  TProjectFotoHandlerKluis& Fotos(TProject& p) {
    return dynamic_cast<TProjectFotoHandlerKluis&>(*p.GetFotoHandler());
  }
  // A photo of the element whose file is in the project's photo folder when made.
  void Foto(TProject& p, const std::string& naam, TCalcElt* doel, bool maakBestand) {
    auto foto = std::make_unique<TFoto>();
    foto->SetBijschrift("foto " + naam);
    foto->SetBestandnaam(naam);
    foto->SetBronBestandnaam("/camera/" + naam);
    foto->SetDatum(EncodeDate(2026, 3, 3));
    foto->SetDoel(doel);
    // The handler takes over the photo, so foto is empty after this line. The photo is stored only
    // when a test calls the handler's update().
    Fotos(p).AddFoto(std::move(foto));
    if (!maakBestand) return;
    // An ofstream creates a file but no folder, and a failed open would go unnoticed here, so the
    // folder is made first. The name is put straight behind GetFotoMap(), which therefore has to
    // end in a separator.
    std::filesystem::create_directories(p.GetFotoMap());
    std::ofstream(p.GetFotoMap() + naam) << "jpeg";
  }

  // One field of a zyl2 row, read and written through the test's session.
  template <class F>
  void MetRij(const std::string& table, int id, F f) {
    // Walks the table until the id matches, calls f on that row and stops, so f runs at most once
    // and may change the row without the walk going on from it. With no such row f is not called
    // and nothing is reported.
    auto t = Table(zyl2, table);
    t->Open();
    for (t->First(); !t->Eof(); t->Next())
      if (t->FieldByName("id").AsInteger() == id) {
        f(*t);
        break;
      }
    t->Close();
  }
  // Changes a stored row behind the back of the objects in memory, which keep their old value.
  // Tests use it to store what the program itself would not, or to see whether a later save
  // overwrites the column.
  void ZetVeld(const std::string& table, int id, const std::string& field, int value) {
    MetRij(table, id, [&](TKluisTable& t) {
      t.Edit();
      t.FieldByName(field).SetAsInteger(value);
      t.Post();
    });
  }
  std::string Veld(const std::string& table, int id, const std::string& field) {
    // This text stays when the id has no row, so a comparison with an expected value fails with a
    // readable reason.
    std::string value = "geen rij";
    MetRij(table, id, [&](TKluisTable& t) { value = t.FieldByName(field).AsString(); });
    return value;
  }
};

// Empty when CompareWith finds the two equal, otherwise the XML text in which it wrote the
// differences. The writer works on the converter, stream and stack declared before it, so they
// have to outlive it.
std::string Rapport(TIDObject& a, TIDObject& b) {
  TXmlCharConverter converter;
  TMemoryStream stream;
  TStringStack stack;
  TXmlWriter writer(converter, stream, stack);
  return a.CompareWith(&b, &writer) ? std::string() : writer.GetText();
}

// The stored fields of a project and its whole tree, one node a line, and
// the differences CompareWith finds node by node with another tree.
class TBoomTekst {
 public:
  std::ostringstream out;
  std::string verschillen;

  // With b null the node is written but not compared. That is the case when a tree is written on
  // its own, and below a node that has no partner in the other tree.
  void Node(TIDObject* a, TIDObject* b, const std::string& tekst) {
    out << tekst << "\n";
    if (b != nullptr) verschillen += Rapport(*a, *b);
  }
  static std::string M(TMoney m) { return MoneyToStr(m); }

  void Project(TProject& p, TProject* q) {
    std::ostringstream s;
    // A project without a profile writes -1 in its place, so a profile lost in reading back
    // changes the text. Both hourly rates and both calculation amounts are written, indexes 0 and
    // 1.
    s << "project " << p.GetID() << " " << p.GetCode() << "|" << p.GetOmschrijving() << "|"
      << int(p.GetProjectState()) << "|" << p.IsRegiewerk() << p.IsInArchief() << "|"
      << M(p.GetKorting()) << " " << p.GetRedenKorting() << "|" << M(p.GetUurloon(0)) << "/"
      << M(p.GetUurloon(1)) << "|" << M(p.GetPercMatKosten()) << "|" << M(p.GetBtwPerc()) << "|"
      << p.GetOfferteNummer() << "|" << DateTimeToYMDHMSText(p.GetLaatstGeopend()) << "|"
      << DateToYMDText(p.GetStartDatum()) << DateToYMDText(p.GetAanbestedingDatum())
      << DateToYMDText(p.GetUitvoerDatum()) << "|" << p.GetContactpersoonNaam()
      << p.GetContactpersoonTel() << p.GetContactpersoonEmail() << "|" << p.GetTelefoon()
      << p.GetWerkStraat() << p.GetWerkPostcode() << p.GetWerkPlaats() << p.GetWerkLand() << "|"
      << p.GetMwAangenomen() << M(p.GetMwAangenomenBedrag()) << p.GetMwAangenomenRgl() << "|"
      << p.GetMeerwerkAparteFactuur() << "|" << (p.GetProfiel() ? p.GetProfiel()->GetID() : -1)
      << "|" << M(p.GetCalcBedragMoney(0)) << M(p.GetCalcBedragMoney(1)) << "|" << p.GetCalcSoort();
    Node(&p, q, s.str());
    // The customer is used without a test for null, so a project written here needs one. The
    // calculation further down may be absent, as it is for a regie project.
    TKlant& k = *p.GetKlant();
    Node(&k, q ? q->GetKlant() : nullptr,
         "klant " + std::to_string(k.GetID()) + " " + k.GetCode() + " " + k.GetFktNaam() + " " +
             k.GetFktPostbus() + " " + k.GetEmail() + " " + k.GetBtwNr());
    TBaseCalc* calc = p.GetCalcOf();
    if (calc != nullptr) Calc(*calc, q ? q->GetCalcOf() : nullptr);
  }

  // Only c is loaded here. The partner d has to hold its tree in memory already, as the project
  // that was just saved does when the one read back is compared with it.
  void Calc(TBaseCalc& c, TBaseCalc* d) {
    c.load();  // as the session opens it
    std::ostringstream s;
    s << "calc " << c.ClassID() << " " << c.GetID() << " " << c.GetBeschrijving();
    for (int i = 0; i < BouwplaatsFactorCount; ++i)
      s << " " << c.GetBouwplaatsFactor(i);
    // The margin is read through TCalc, so a calculation of another class gets a line without it.
    if (auto* full = dynamic_cast<TCalc*>(&c)) s << " marge " << M(full->GetExtraArtMarge());
    Node(&c, d, s.str());
    for (int i = 0; i < c.ToeslagCount(); ++i) {
      // Partners are taken by position and not by id: the surcharge at index i is compared with
      // the one at index i of the other tree. Surcharges that come back in another order therefore
      // count as a difference.
      TToeslag* t = c.GetToeslag(i);
      Node(t, d ? d->GetToeslag(i) : nullptr,
           "toeslag " + t->ClassName() + " " + std::to_string(t->GetID()) + " " + t->GetName() +
               " " + M(t->GetWaarde()) + " " + std::to_string(t->GetDoorberekenen()) + " " +
               std::to_string(IdOf(t->GetDoel())));
    }
    for (int h = 0; h < c.HoofdProjectdeelCount(); ++h) {
      THoofdProjectdeel* hd = c.GetHoofdProjectdeel(h);
      // The partner goes down the tree with the node: main part, part, line, each at the same
      // index. Where a level has no partner, the levels under it are written without being
      // compared.
      THoofdProjectdeel* he = d ? d->GetHoofdProjectdeel(h) : nullptr;
      Elt(*hd, he, "hoofddeel");
      for (int i = 0; i < hd->ProjectdeelCount(); ++i) {
        TBaseProjectDeel* pd = hd->GetProjectdeel(i);
        TBaseProjectDeel* pe = he ? he->GetProjectdeel(i) : nullptr;
        Elt(*pd, pe, "deel " + pd->ClassName());
        for (int r = 0; r < pd->RegelCount(); ++r)
          Regel(*pd->GetRegelElt(r), pe ? pe->GetRegelElt(r) : nullptr);
      }
    }
  }

  // The part of the text that main parts, parts and lines share. The owner's id is in it, so an
  // element that comes back under another parent shows even when its own fields are right.
  void Elt(TCalcElt& e, TCalcElt* f, const std::string& wat) {
    Node(&e, f,
         wat + " " + std::to_string(e.GetID()) + " " + e.GetName() + "|" + e.GetBeschrijving() +
             "|" + std::to_string(e.GetAantal()) + "|" + std::to_string(e.GetOrderNr()) + "|" +
             std::to_string(IdOf(dynamic_cast<TIDObject*>(e.GetOwner()))));
  }

  void Regel(TCalcElt& e, TCalcElt* f) {
    auto* r = dynamic_cast<TBaseProjectdeelRegel*>(&e);
    // The shared fields come first, then whatever the class of the line adds. The casts below are
    // separate tests and not a chain, so a line that fits more than one of them gets a text for
    // each.
    Elt(e, f, "regel " + e.ClassName() + " " + std::to_string(IdOf(r->GetBouwdeel())));
    if (auto* uren = dynamic_cast<TsdUrenRegel*>(&e))
      out << " minuten " << uren->GetMinuten() << "\n";
    if (auto* prijs = dynamic_cast<TsdPrijsPerEenhRegel*>(&e))
      out << " prijs " << prijs->GetAfmeting() << " " << IdOf(prijs->GetAfmetingEenheid()) << " "
          << M(prijs->GetPrijsPerEenheid(PrijsVerkoop)) << " " << prijs->GetBewerking() << "\n";
    if (auto* sd = dynamic_cast<TSdProjectdeelRegel*>(&e))
      out << " bewerking " << sd->GetBewerking() << "\n";
    // Building parts and operations exist only on a TProjectDeelRegel, so the other kinds of line
    // end here. The cast of f gives null when f is null or of another class, and then the children
    // are written without being compared.
    auto* regel = dynamic_cast<TProjectDeelRegel*>(&e);
    if (regel == nullptr) return;
    auto* ander = dynamic_cast<TProjectDeelRegel*>(f);
    for (int i = 0; i < regel->ConcrBouwdeelCount(); ++i) {
      TconcrBouwdeel* b = regel->GetConcrBouwdeel(i);
      std::ostringstream s;
      s << " bouwdeel " << b->GetID() << " " << IdOf(b->GetBouwdeel()) << " " << b->GetName();
      // The class of a dimension is written beside its value, so a length that came back as an
      // area of the same number would still show.
      for (int a = 0; a < b->AfmetingCount(); ++a)
        s << " " << b->GetAfmeting(a)->ClassName() << "=" << b->GetAfmeting(a)->GetWaarde();
      Node(b, ander ? ander->GetConcrBouwdeel(i) : nullptr, s.str());
    }
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      Bewerking(*regel->GetBewerking(i), ander ? ander->GetBewerking(i) : nullptr);
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      Bewerking(*regel->GetLosseBewerking(i), ander ? ander->GetLosseBewerking(i) : nullptr);
  }

  void Bewerking(TconcrBewerking& b, TconcrBewerking* c) {
    std::ostringstream s;
    s << " bewerking " << b.ClassName() << " " << b.GetID() << " " << b.GetName() << " "
      << IdOf(b.GetBewerking()) << " " << IdOf(b.GetFormule()) << " " << IdOf(b.GetSysteem()) << " "
      << b.GetNormTijd() << " " << int(b.GetNormTijdBron()) << " "
      << NormSoortTekst(b.GetNormSoort()) << " " << b.GetOrderNr();
    // Only this class carries a dimension of its own; other operations get nothing here. Class
    // name and value are both written, as for the dimensions of a building part.
    if (auto* eigen = dynamic_cast<TConcrBewEigenAfmeting*>(&b))
      s << " eigen " << eigen->GetEigenAfmeting()->ClassName() << "="
        << eigen->GetEigenAfmeting()->GetWaarde();
    Node(&b, c, s.str());
    if (TConcrArtikel* a = b.GetConcrArtikel()) {
      // GetVerpakkingGegevens hands its three results back through these variables, which start at
      // zero so that the text is defined whatever it fills in.
      int soort = 0, eenheid = 0;
      double size = 0;
      a->GetVerpakkingGegevens(soort, eenheid, size);
      std::ostringstream t;
      t << "  artikel " << a->GetID() << " " << IdOf(a->GetArtikel()) << " "
        << IdOf(a->GetArtikelGroep()) << " " << a->GetName() << " " << a->GetNormVerbruik() << " "
        << int(a->GetNormVerbruikBron()) << " " << M(a->GetPrijs(0)) << "/" << M(a->GetPrijs(1))
        << " " << soort << "," << eenheid << "," << size;
      Node(a, c ? c->GetConcrArtikel() : nullptr, t.str());
    }
  }
};

// Gives the tree as text and, when asked, the differences with ander. The text behind verschillen
// is replaced and not added to; without ander nothing is compared and it becomes empty.
std::string Boom(TProject& p, TProject* ander = nullptr, std::string* verschillen = nullptr) {
  TBoomTekst boom;
  boom.Project(p, ander);
  if (verschillen != nullptr) *verschillen = boom.verschillen;
  return boom.out.str();
}

// The defaulted comparison goes through both elements of each array and through tijd, and it is
// exact: no tolerance on the amounts or on the float. Reading back has to lead to the very same
// sums, not to nearly the same.
struct TTotalen {
  TMoney excl[2], incl[2];
  float tijd;
  bool operator==(const TTotalen&) const = default;
};

// Asks the calculation for its totals, without and with VAT, for both price kinds 0 and 1, and for
// the time with the surcharges counted in.
TTotalen Totalen(TProject& p) {
  TBaseCalc* calc = p.GetCalc();
  TTotalen t{};
  for (int kind = 0; kind <= 1; ++kind) {
    t.excl[kind] = calc->GetTotaalExclBtw(kind);
    t.incl[kind] = calc->GetTotaalInclBtw(kind);
  }
  t.tijd = calc->GetTijd(AlleToeslagen);
  return t;
}

// Runs the full demo project (0) and both quick ones (1 and 2) through the same round: save, read
// back, compare, remove. The row counts are taken once before the loop, so each kind must leave
// the tables as the first one found them before the next begins.
TEST_F(ProjectRows, EachKindOfProjectReadsBackFieldByFieldToTheCentAndGoesWithoutARow) {
  const std::map<std::string, int> leeg = Rijen();
  for (int soort : {0, 1, 2}) {
    SCOPED_TRACE(soort);
    std::unique_ptr<TProject> project =
        soort == 0 ? MaakDemoProject(catalogus) : MaakSnelDemoProject(catalogus, soort);
    // Taken before the save, so these are the totals of the objects as they were built and not of
    // anything that went through the database.
    const TTotalen voor = Totalen(*project);
    EXPECT_GT(voor.excl[1], 0);
    project->update();
    EXPECT_FALSE(project->NeedsSaving());
    // The photo is added after the project's own save and stored by the handler's update(). Its
    // target is the second part of the first main part, which is why the name read back below is
    // "Deel 1.2".
    if (soort == 0) {
      Foto(*project, "voorgevel.jpg", project->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(1),
           true);
      Fotos(*project).update();
    }
    const int id = project->GetID();
    // The text holds the ids of the nodes, and those are given out by the save, so it can only be
    // taken after update(). Taken earlier it would differ from the text of the project read back.
    const std::string tekst = Boom(*project);
    const std::map<std::string, int> opgeslagen = Rijen();
    // From here on the recorder holds only what reading back causes, and the check further down
    // expects that to be no message at all.
    ui.calls.clear();
    // Without this check a save that wrote nothing would also pass the comparison with the empty
    // tables at the end.
    EXPECT_GT(opgeslagen.at("Project"), leeg.at("Project"));

    std::unique_ptr<TProject> terug = Herlaad(id);
    EXPECT_EQ(Totalen(*terug), voor);
    std::string verschillen;
    // Two checks in one pass: the text compares the fields listed in TBoomTekst, while verschillen
    // collects what CompareWith itself finds between the read project and the one still in memory.
    EXPECT_EQ(Boom(*terug, project.get(), &verschillen), tekst);
    EXPECT_EQ(verschillen, "");
    if (soort == 0) {
      TProjectFotoHandlerKluis& fotos = Fotos(*terug);
      fotos.load();
      ASSERT_EQ(fotos.FotoCount(), 1);
      TFoto& foto = *fotos.GetFoto(0);
      EXPECT_EQ(foto.GetBijschrift() + "|" + foto.GetBronBestandnaam() + "|" +
                    DateToYMDText(foto.GetDatum()) + "|" + foto.GetDoel()->GetName(),
                "foto voorgevel.jpg|/camera/voorgevel.jpg|20260303|Deel 1.2");
      EXPECT_EQ(fotos.ProbleemCount(), 0);
    }
    EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});

    // The first project is let go before the removal, so the rows are cleared by the objects that
    // were read back alone.
    project.reset();
    terug->Remove();
    EXPECT_EQ(Rijen(), leeg);
    EXPECT_EQ(RowCount(zyl2, "tempIds"), 0);
  }
}

TEST_F(ProjectRows, APhotoWithoutItsFileAndItsPartLandsInTheProblemsWithTwoLines) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 2, 1);
  project->update();
  TBaseProjectDeel* weg = project->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(1);
  // The id is kept because the row is deleted further down and the message has to name it.
  const int wegId = weg->GetID();
  Foto(*project, "goed.jpg", project->GetCalc()->GetHoofdProjectdeel(0), true);
  Foto(*project, "kwijt.jpg", weg, false);
  Fotos(*project).update();
  // Gone outside the program: removing it here would take its photo along.
  D().DeleteRecord("projectdeel", kZyl2, wegId);

  std::unique_ptr<TProject> terug = Herlaad(project->GetID());
  TProjectFotoHandlerKluis& fotos = Fotos(*terug);
  fotos.load();
  // One photo is good and one has two faults: its file was never made and its part is gone. It
  // counts as one problem but gives two messages, one for each fault.
  EXPECT_EQ(fotos.FotoCount(), 1);
  EXPECT_EQ(fotos.ProbleemCount(), 1);
  ASSERT_EQ(fotos.Meldingen().Count(), 2);
  // rfind with start 0 gives 0 only when the text begins with this prefix. The message goes on
  // with the photo's id, which the test leaves out of the comparison.
  EXPECT_EQ(fotos.Meldingen()[0].rfind("Bestand " + terug->GetFotoMap() +
                                           "kwijt.jpg, "
                                           "bron van foto met bijschrift 'foto kwijt.jpg' en id ",
                                       0),
            0u);
  EXPECT_EQ(fotos.Meldingen()[1], Format("Kan projectdeel met id %d niet vinden", wegId));
}

TEST_F(ProjectRows, StoredCodesOutsideTheirRangeGiveTheirMessageAndDefault) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 1);
  project->update();
  const int id = project->GetID();
  const int calcId = project->GetCalc()->GetID();
  // status and factor are what is put in the rows; state, loaded and messages are what reading
  // must make of them. Status 11 gives state 1 and 12 gives 2, while 7 gives 0 with a message.
  // Factor 15 stays, 99 becomes the maximum and -4 the minimum, both without a message.
  struct TCase {
    int status, factor;
    uint8_t state;
    int loaded;
    std::vector<std::string> messages;
  } cases[] = {
      {11, 15, 1, 15, {}},
      {7, 99, 0, GetFactorMax(0), {"Ongeldige projectstatus: 7"}},
      {12, -4, 2, GetFactorMin(0), {}},
  };
  for (const TCase& c : cases) {
    ZetVeld("project", id, "Status", c.status);
    ZetVeld("werkmateriaal", calcId, "kwaliteitseisen", c.factor);
    // Cleared in each round, so that the message of status 7 is not counted again in the case
    // after it.
    ui.calls.clear();
    std::unique_ptr<TProject> terug = Herlaad(id);
    EXPECT_EQ(terug->GetProjectState(), c.state) << c.status;
    EXPECT_EQ(terug->GetCalc()->GetBouwplaatsFactor(0), c.loaded) << c.factor;
    EXPECT_EQ(ui.CallsOf("ShowMessage"), c.messages) << c.status;
  }
  // Saving writes the calculation's value as it is.
  project->GetCalc()->SetBouwplaatsFactor(0, 99);
  // The last case left -4 in the row, so the 99 found below can only come from this save. The
  // limits that the loop saw applied belong to reading and not to writing.
  project->update();
  EXPECT_EQ(Veld("werkmateriaal", calcId, "kwaliteitseisen"), "99");
}

// For each unreadable value the same chain is followed: the project still loads, names the field,
// is opened for viewing only, and a save is refused so that the stored value stays. Afterwards the
// value is put back and the project must be normal again.
TEST_F(ProjectRows, AFieldThatCannotBeReadIsNamedOpensTheProjectReadOnlyAndStaysStored) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 1);
  project->update();
  const int id = project->GetID();
  const std::string record = Format("project met id %d en code 'DEMO'", id);
  // zet is a function because the values need different setters: a float for the percentage, text
  // for the dates. The cases are not-a-number, an amount too large for money, a letter inside a
  // date, and a date with month 13.
  struct TCase {
    const char* veld;
    std::function<void(TField&)> zet;
    std::string waarom;
    bool inLijst;  // a date the list of projects shows
  } cases[] = {
      {"percmatkosten", [](TField& f) { f.SetAsFloat(std::nan("")); },
       "De opgeslagen waarde is geen getal", false},
      {"percmatkosten", [](TField& f) { f.SetAsFloat(1e300); },
       "De opgeslagen waarde 1e+300 is te groot voor een bedrag", false},
      {"StartDatum", [](TField& f) { f.SetAsString("2026x301"); }, "Incorrecte datum: 2026x301",
       true},
      {"uitvoerdatum", [](TField& f) { f.SetAsString("20261301"); }, "Incorrecte datum: 20261301",
       true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.waarom);
    // The value from before, as text. It is put back at the end of the round; otherwise the next
    // case would find two unreadable fields and its list of one message would not match.
    std::string eerder;
    MetRij("project", id, [&](TKluisTable& t) {
      eerder = t.FieldByName(c.veld).AsString();
      t.Edit();
      c.zet(t.FieldByName(c.veld));
      t.Post();
    });
    // Read back as text right after writing, so the check after the refused save compares two
    // values that went through the same conversion.
    const std::string opgeslagen = Veld("project", id, c.veld);
    ui.calls.clear();
    const std::string melding =
        Format("Kan het veld %s van %s niet lezen: %s", c.veld, record, c.waarom);
    // The project loads, the field named on it; the rest of the list loads too.
    std::unique_ptr<TProject> terug = Herlaad(id);
    EXPECT_EQ(terug->OnleesbareVelden(), std::vector<std::string>{melding});
    TProjectListO lijst;
    D().LoadProjecten(lijst, false);
    ASSERT_EQ(lijst.Count(), 1);
    EXPECT_EQ(static_cast<TProject*>(lijst.Get(0))->OnleesbareVelden(),
              std::vector<std::string>{melding});
    TprojectNotOpenListO nietGeopend;
    D().LoadProjectenNietGeopend(0, nietGeopend);
    ASSERT_EQ(nietGeopend.Count(), 1);
    // This list names a field only when it is a date that it shows. A spoilt percentage therefore
    // gives an empty list here, although the project itself reports it, and a spoilt start date
    // gives one entry.
    const std::vector<std::string> inLijst =
        static_cast<TprojectNotOpen*>(nietGeopend.Get(0))->onleesbareVelden;
    EXPECT_EQ(inLijst.size(), c.inLijst ? 1u : 0u);
    // A window opens it read-only saying why, and no save writes over the stored value.
    TProjectBewerking bewerking(nullptr, *terug);
    EXPECT_TRUE(bewerking.AlleenLezen());
    EXPECT_EQ(bewerking.Melding(), melding + ". U kunt het project alleen bekijken.");
    // Marks the project as changed, so the refusal that follows cannot be explained by there being
    // nothing to save.
    terug->SetNeedsSaving(true);
    EXPECT_EQ(ErrorOf([&] { D().UpdateProject(*terug); }),
              "Project 'DEMO' wordt niet opgeslagen: " + melding);
    // The unreadable field is reported through the project and through the error of the save. No
    // message box may appear for it.
    EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
    EXPECT_EQ(Veld("project", id, c.veld), opgeslagen);
    MetRij("project", id, [&](TKluisTable& t) {
      t.Edit();
      t.FieldByName(c.veld).SetAsString(eerder);
      t.Post();
    });
    // Read again once mended, it is the project's own again.
    EXPECT_EQ(Herlaad(id)->OnleesbareVelden(), std::vector<std::string>{});
  }
  // An empty date is the empty date, read without a word.
  D().UpdateRecord(kZyl2, "project", id, {"StartDatum"}, {std::string()});
  // The row was set to an empty text just above. It reads as EmptyDate and, unlike the malformed
  // dates of the cases, without a message.
  EXPECT_EQ(Herlaad(id)->GetStartDatum(), EmptyDate);
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

// Three projects: a full one in the archive, a quick one on hours, and a regie project without a
// calculation. The lists are asked for by archive and by kind of calculation, and the regie
// project may turn up only in the first sort.
TEST_F(ProjectRows, ListsOfProjectsByArchiveAndByKindOfCalculation) {
  std::unique_ptr<TProject> full = MaakDemoProject(catalogus, 1, 1, 1);
  full->SetInArchief(true);
  full->update();
  std::unique_ptr<TProject> uren = MaakSnelDemoProject(catalogus, 1);
  uren->update();
  auto regie = std::make_unique<TProject>();
  regie->SetCode("REGIE");
  regie->SetRegiewerk(true);
  TKlant klant;
  klant.SetID(5);
  regie->SetKlant(klant);
  regie->update();
  // Without a calculation both columns that would point to one hold -1, and reading such a row
  // back gives a null GetCalcOf().
  EXPECT_EQ(Veld("project", regie->GetID(), "werkmatClassID"), "-1");
  EXPECT_EQ(Veld("project", regie->GetID(), "WerkMateriaalID"), "-1");
  EXPECT_EQ(Herlaad(regie->GetID())->GetCalcOf(), nullptr);

  auto codes = [](TIdList& list) {
    std::vector<std::string> found;
    for (int i = 0; i < list.Count(); ++i)
      found.push_back(list.Get(i)->GetCode());
    // Sorted because the test is about which projects a list holds and not about their order.
    std::sort(found.begin(), found.end());
    return found;
  };
  TProjectListO archief, lopend;
  D().LoadProjecten(archief, true);
  D().LoadProjecten(lopend, false);
  EXPECT_EQ(codes(archief), std::vector<std::string>{"DEMO"});
  EXPECT_EQ(codes(lopend), (std::vector<std::string>{"REGIE", "UREN"}));
  TprojectNotOpenListO volledig, snel;
  // Kind 0 gives the full project although it is archived, so this list does not leave the archive
  // out; inArchief tells the two apart. REGIE is in neither list because it has no calculation of
  // either kind.
  D().LoadProjectenNietGeopend(0, volledig);
  D().LoadProjectenNietGeopend(1, snel);
  EXPECT_EQ(codes(volledig), std::vector<std::string>{"DEMO"});
  EXPECT_EQ(codes(snel), std::vector<std::string>{"UREN"});
  EXPECT_TRUE(static_cast<TprojectNotOpen*>(volledig.Get(0))->inArchief);
  EXPECT_EQ(static_cast<TprojectNotOpen*>(snel.Get(0))->klantNaam, "Bakker");
}

// A project of the list of projects (read as the list reads it, not opened)
// reads and keeps its extra information like the opened project does.
TEST_F(ProjectRows, AProjectOfTheListReadsAndKeepsItsExtraInformation) {
  std::unique_ptr<TProject> project = MaakSnelDemoProject(catalogus, 1);
  project->update();
  TMemoryStream tekst(std::string("Sleutel bij de buren"));
  project->LoadMemoFromStream(tekst);
  // The flag is set by hand after the text is loaded from the stream; SaveMemo() follows it. The
  // same three steps are then done on the project from the list.
  project->SetMemoChanged(true);
  project->SaveMemo();
  TProjectListO lopend;
  D().LoadProjecten(lopend, false);
  ASSERT_EQ(lopend.Count(), 1);
  auto* uitLijst = static_cast<TProject*>(lopend.Get(0));
  EXPECT_EQ(uitLijst->MemoAsString(), "Sleutel bij de buren");
  TMemoryStream nieuw(std::string("Hond"));
  uitLijst->LoadMemoFromStream(nieuw);
  uitLijst->SetMemoChanged(true);
  uitLijst->SaveMemo();
  // The text was written through the object from the list and is read through a newly loaded
  // project, so it must have reached the database and not just one object.
  EXPECT_EQ(Herlaad(project->GetID())->MemoAsString(), "Hond");
}

TEST_F(ProjectRows, DeletingARowThatIsGoneRaisesItsMessage) {
  // Nothing is stored in this test, so neither id has a row. The objects exist only to carry their
  // id into the delete.
  TEmptyProject project;
  project.SetID(4711);
  TCalc calc(4712, nullptr);
  EXPECT_EQ(ErrorOf([&] { D().DeleteProject(project); }), "Kan project met ID: 4711 niet wissen");
  EXPECT_EQ(ErrorOf([&] { D().DeleteWerkmateriaal(calc); }),
            "Kan offerte met ID: 4712 niet wissen");
}

TEST_F(ProjectRows, ADeleteStoppedByAnotherSeatsLockSaysSoWithTheEnginesCode) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 1);
  project->update();
  const int id = project->GetID();
  // A second session with its own name acts as the other workplace. The table is opened
  // exclusively through it, and the names and the exclusive flag have to be set before Open().
  TKluisSession ander;
  ander.SetSessionName("AndereWerkplek");
  TKluisTable bezet;
  bezet.SetSessionName(ander.SessionName());
  bezet.SetDatabaseName(zyl2);
  bezet.SetTableName("project");
  bezet.SetExclusive(true);
  bezet.Open();
  int code = 0;
  const std::string fout = ErrorOf([&] {
    // The error code is picked up inside and the exception thrown on, because ErrorOf hands back
    // only the text.
    try {
      D().DeleteProject(*project);
    } catch (const EZylError& e) {
      code = e.Code();
      throw;
    }
  });
  // The lock has to go before Veld() below can read the same table through the test's own session.
  bezet.Close();
  // Only the first line of the message is fixed here. What follows the line break is left open and
  // is shown when the check fails.
  EXPECT_EQ(fout.rfind(Format("Kan project met ID: %d niet wissen\n", id), 0), 0u) << fout;
  EXPECT_NE(code, 0);
  EXPECT_EQ(Veld("project", id, "code"), "DEMO");
}

TEST_F(ProjectRows, RowsOfALineAsStoredAndAsReadBack) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 2);
  project->update();
  Tprojectdeel* deel =
      static_cast<Tprojectdeel*>(project->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  TProjectDeelRegel* eerste = deel->GetRegel(0);
  TProjectDeelRegel* tweede = deel->GetRegel(1);
  // Loose operations keep their own dimension in the column of its kind.
  auto* stuks = static_cast<TConcrBewEigenAfmeting*>(eerste->GetLosseBewerking(0));
  // Two loose operations of the same line with different dimensions: the first keeps its 4 in
  // Aantal, this one its 3.75 in Lengte.
  auto* lengte = static_cast<TConcrBewEigenAfmeting*>(eerste->GetLosseBewerking(1));
  EXPECT_EQ(Veld("prjDeelRglLosseBewerkingen", stuks->GetID(), "Aantal"), "4");
  EXPECT_EQ(Veld("prjDeelRglLosseBewerkingen", lengte->GetID(), "Lengte"), "3.75");
  // Updating a measured building part leaves its order and line as stored.
  TconcrBouwdeel* gemeten = eerste->GetConcrBouwdeel(0);
  ZetVeld("prjDeelRglBouwdeel", gemeten->GetID(), "volgnr", 7);
  // The width is set in ten-thousandths and stored in whole units: 12000 / 10000 = 1.2, the text
  // expected in the column below.
  gemeten->GetMeetstaat()->SetBreedte(12000);
  D().UpdateConcrBouwdeel(*gemeten);
  // The 7 was written straight into the row and the object knows nothing of it. Had the update
  // written the order number too, the 7 would be gone.
  EXPECT_EQ(Veld("prjDeelRglBouwdeel", gemeten->GetID(), "volgnr"), "7");
  EXPECT_EQ(Veld("prjDeelRglBouwdeel", gemeten->GetID(), "breedte"), "1.2");
  EXPECT_EQ(Veld("prjDeelRglBouwdeel", gemeten->GetID(), "projectDeelRegelID"),
            std::to_string(eerste->GetID()));

  // An operation naming a formula the session lacks is dropped; an article
  // row naming an article group loads without article, with that group.
  TconcrBewerking* gronden = eerste->GetBewerking(1);
  // Two rows are bent before reading back: the first operation names formula 999, which the
  // catalogue does not have, and the article of the second names 120, the id of an article group,
  // where an article's id belongs.
  ZetVeld("prjDeelRglBewerkingen", eerste->GetBewerking(0)->GetID(), "formuleID", 999);
  ZetVeld("concrArtikel", gronden->GetConcrArtikel()->GetID(), "artikel", 120);
  const int regelId = eerste->GetID();
  ui.calls.clear();
  std::unique_ptr<TProject> terug = Herlaad(project->GetID());
  auto* terugDeel =
      static_cast<Tprojectdeel*>(terug->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  TProjectDeelRegel* regel = terugDeel->GetRegel(0);
  ASSERT_EQ(regel->GetID(), regelId);
  // The line has three operations; the one with formula 999 is dropped and two are left. What was
  // the operation at index 1 therefore stands at index 0 below.
  EXPECT_EQ(regel->BewerkingCount(), 2);
  TConcrArtikel* groep = regel->GetBewerking(0)->GetConcrArtikel();
  ASSERT_NE(groep, nullptr);
  EXPECT_EQ(groep->GetArtikel(), nullptr);
  EXPECT_EQ(groep->GetArtikelGroep(), catalogus.GetArtikelGroepById(120));
  EXPECT_EQ(ui.CallsOf("ShowMessage"),
            (std::vector<std::string>{
                Format("Kan de formule met id: 999 in bewerking (id=%d, naam=Schuren) niet vinden",
                       eerste->GetBewerking(0)->GetID()),
                Format("Kan bij artikel met ID %d het artikelsoort met ID 120 niet vinden",
                       groep->GetID())}));

  // Deleting the building parts of a line takes exactly that line's rows.
  const int voor = RowCount(zyl2, "prjDeelRglBouwdeel");
  D().DeleteConcrBouwdelenVanRegel(*tweede);
  // The second line has one building part, so one row goes. The check after it looks at the first
  // line's row, which must still be there with its 7.
  EXPECT_EQ(RowCount(zyl2, "prjDeelRglBouwdeel"), voor - 1);
  EXPECT_EQ(Veld("prjDeelRglBouwdeel", gemeten->GetID(), "volgnr"), "7");
  // The articles of no operations: no statement.
  TPrjCompList geen;
  D().LoadConcrArtikelenVoorBewerkingen(geen);
}

TEST_F(ProjectRows, AnHourLineIsStoredWithoutDimensionUnitOrPrice) {
  std::unique_ptr<TProject> project = MaakSnelDemoProject(catalogus, 1);
  project->update();
  TBaseProjectDeel* deel = project->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0);
  const int id = deel->GetRegelElt(0)->GetID();
  // In an hour line -1 stands for no dimension, no unit and no price. The 95 minutes in the same
  // text show that the right row was read and does carry its own value.
  EXPECT_EQ(Veld("sdProjectdeelRegel", id, "afmeting") + " " +
                Veld("sdProjectdeelRegel", id, "afmetingEenheid") + " " +
                Veld("sdProjectdeelRegel", id, "prijsperEenheid") + " " +
                Veld("sdProjectdeelRegel", id, "minuten"),
            "-1 -1 -1 95");
}

}  // namespace

// Compares two ways of storing the same kind of change: update() one at a time, and update() while
// a TUpdateBatch holds the writes back until Schrijf(). Afterwards the rows read back must equal
// the objects in memory.
TEST_F(ProjectRows, UpdatesHeldBackInABatchAreStoredAsOneByOneAtItsEnd) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 3);
  project->update();
  Tprojectdeel* deel =
      static_cast<Tprojectdeel*>(project->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  // The first line's operations one by one, the others (own dimensions too) in a batch.
  std::vector<TconcrBewerking*> los, samen;
  for (int r = 0; r < deel->RegelCount(); ++r) {
    TProjectDeelRegel* regel = deel->GetRegel(r);
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      (r == 0 ? los : samen).push_back(regel->GetBewerking(i));
    for (int i = 0; r > 0 && i < regel->LosseBewerkingCount(); ++i)
      samen.push_back(regel->GetLosseBewerking(i));
  }
  ASSERT_FALSE(los.empty());
  ASSERT_GE(samen.size(), 2u);
  int n = 0;
  // Gives each operation values of its own: the first gets norm time 123400 and "gewijzigd 0", the
  // next 133400 and "gewijzigd 1". If the batch put values in the wrong row, the comparison at the
  // end would show it. n goes up only in the name, after the time has used it.
  auto wijzig = [&n](TconcrBewerking* b) {
    b->SetNormTijd(123400 + 10000 * n);
    b->SetNormTijdBron(0);
    b->SetName("gewijzigd " + std::to_string(n++));
  };
  for (TconcrBewerking* b : los) {
    wijzig(b);
    b->update();
  }
  // Read before the batch begins. Seeing the same name again inside the batch, after two updates
  // of that row, proves that the writes are really held back.
  const std::string oudeNaam = Veld("prjDeelRglBewerkingen", samen[0]->GetID(), "Omschrijving");
  {
    TUpdateBatch batch(D());
    for (TconcrBewerking* b : samen) {
      wijzig(b);
      b->update();
    }
    // The same row twice: the later update wins, as it would one by one.
    samen[0]->SetName("tweede keer");
    samen[0]->update();
    EXPECT_EQ(Veld("prjDeelRglBewerkingen", samen[0]->GetID(), "Omschrijving"), oudeNaam);
    batch.Schrijf();
  }
  // These two columns are not set to a special value for the batch; they only have to be equal to
  // those of a row that was updated on its own.
  for (const char* veld : {"normtijdbron", "versie"})
    EXPECT_EQ(Veld("prjDeelRglBewerkingen", samen[0]->GetID(), veld),
              Veld("prjDeelRglBewerkingen", los[0]->GetID(), veld))
        << veld;
  // Collects name and norm time of a line's operations in order, the loose ones last. The same
  // function is used on the saved objects and on those read back, so the two lists line up.
  auto inGeheugen = [](TProjectDeelRegel* regel,
                       std::vector<std::pair<std::string, int64_t>>& uit) {
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      uit.emplace_back(regel->GetBewerking(i)->GetName(), regel->GetBewerking(i)->GetNormTijd());
    for (int i = 0; i < regel->LosseBewerkingCount(); ++i)
      uit.emplace_back(regel->GetLosseBewerking(i)->GetName(),
                       regel->GetLosseBewerking(i)->GetNormTijd());
  };
  std::vector<std::pair<std::string, int64_t>> verwacht, gelezen;
  for (int r = 0; r < deel->RegelCount(); ++r)
    inGeheugen(deel->GetRegel(r), verwacht);
  std::unique_ptr<TProject> terug = Herlaad(project->GetID());
  auto* terugDeel =
      static_cast<Tprojectdeel*>(terug->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  for (int r = 0; r < terugDeel->RegelCount(); ++r)
    inGeheugen(terugDeel->GetRegel(r), gelezen);
  EXPECT_EQ(gelezen, verwacht);

  // A row that is gone is named at the end of the batch, as one by one.
  TconcrBewerking* weg = samen[0];
  // Deletes the row while the object stays, so that the update held back in the next batch has no
  // row to go to. The new name gives that update something to write.
  D().DeleteConcrBewerking(*weg);
  weg->SetName("weg");
  TUpdateBatch batch(D());
  weg->update();
  try {
    batch.Schrijf();
    // Reached only when Schrijf() does not throw, which would mean the lost row went by unnoticed.
    ADD_FAILURE() << "geen fout";
  } catch (const EZylException& e) {
    EXPECT_NE(std::string(e.what()).find(Format("Kan record met id: %d niet vinden", weg->GetID())),
              std::string::npos)
        << e.what();
  }
}

namespace {

// The rows a save wrote: "table kind id", the table in lower case.
struct TGeschreven {
  std::vector<std::string> rijen;
  int faalBij = -1;  // the write that fails, counting from 0; -1 none
  // Called for each row written. The check comes before the row is noted, so the failing write is
  // not in the list. With faalBij 20 the writes 0 to 19 pass and the one after them throws.
  void operator()(const std::string& tabel, TRijSchrijving soort, int id) {
    if (faalBij >= 0 && static_cast<int>(rijen.size()) == faalBij)
      throw EZylException("schijf vol");
    // Indexed with the number of the enum value, so these words have to keep the order of
    // TRijSchrijving.
    static const char* const kSoort[] = {"invoegen", "bijwerken", "wissen"};
    rijen.push_back(LowerCaseText(tabel) + " " + kSoort[static_cast<int>(soort)] + " " +
                    std::to_string(id));
  }
};

// The cast is not checked at run time, so this is only for the full demo projects, whose parts are
// of class Tprojectdeel.
Tprojectdeel* DemoDeel(TProject& p, int hoofddeel, int deel) {
  return static_cast<Tprojectdeel*>(
      p.GetCalc()->GetHoofdProjectdeel(hoofddeel)->GetProjectdeel(deel));
}

}  // namespace

TEST_F(ProjectRows, ASaveWritesOnlyWhatChanged) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 2, 2, 3);
  project->update();
  // Shared between the test and the function it hangs in rijGeschreven, so the recording lives as
  // long as either of them needs it. It is set after the first save, whose rows are therefore not
  // in the list.
  auto geschreven = std::make_shared<TGeschreven>();
  rijGeschreven = [geschreven](const std::string& t, TRijSchrijving s, int id) {
    (*geschreven)(t, s, id);
  };

  project->update();
  EXPECT_EQ(geschreven->rijen, std::vector<std::string>{});

  // A line's description and one of its operations' names: their two rows.
  TProjectDeelRegel* regel = DemoDeel(*project, 1, 0)->GetRegel(2);
  regel->SetBeschrijving("alleen deze regel");
  TconcrBewerking* bewerking = regel->GetBewerking(0);
  bewerking->SetName("geschuurd");
  project->update();
  std::vector<std::string> rijen = geschreven->rijen;
  // The order in which the two rows are written is not part of the rule, so they are compared
  // sorted.
  std::sort(rijen.begin(), rijen.end());
  EXPECT_EQ(rijen, (std::vector<std::string>{
                       "prjdeelrglbewerkingen bijwerken " + std::to_string(bewerking->GetID()),
                       "projectdeelregel bijwerken " + std::to_string(regel->GetID())}));

  // A change set back before the save leaves the row as it is.
  geschreven->rijen.clear();
  // The setter is called twice and the end value is the stored one. What counts is therefore
  // whether the content differs from the row, not whether something was set in between.
  regel->SetBeschrijving("tussendoor");
  regel->SetBeschrijving("alleen deze regel");
  project->update();
  EXPECT_EQ(geschreven->rijen, std::vector<std::string>{});
  std::unique_ptr<TProject> terug = Herlaad(project->GetID());
  TProjectDeelRegel* gelezen = DemoDeel(*terug, 1, 0)->GetRegel(2);
  EXPECT_EQ(gelezen->GetBeschrijving() + "|" + gelezen->GetBewerking(0)->GetName(),
            "alleen deze regel|geschuurd");
}

// As a painter works: the project read back and its totals shown, one line
// changed, and the save writes that line's row and nothing else.
TEST_F(ProjectRows, AProjectReadBackWithOneLineChangedWritesOnlyThatLine) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 2, 2, 3);
  project->update();
  const int id = project->GetID();
  project.reset();
  std::unique_ptr<TProject> terug = Herlaad(id);
  // Working out the totals loads and calculates the whole project before the recording begins to
  // matter. If that alone changed a stored field, the save below would write more than the one
  // line.
  const TTotalen totalen = Totalen(*terug);
  auto geschreven = std::make_shared<TGeschreven>();
  rijGeschreven = [geschreven](const std::string& t, TRijSchrijving s, int rij) {
    (*geschreven)(t, s, rij);
  };

  TProjectDeelRegel* regel = DemoDeel(*terug, 1, 1)->GetRegel(1);
  regel->SetBeschrijving("na het lezen gewijzigd");
  terug->update();
  EXPECT_EQ(geschreven->rijen, std::vector<std::string>{"projectdeelregel bijwerken " +
                                                        std::to_string(regel->GetID())});
  EXPECT_EQ(Totalen(*Herlaad(id)), totalen);
}

TEST_F(ProjectRows, ASaveThatFailsLeavesTheStoredProjectAndTheNextSaveWritesItAll) {
  auto geschreven = std::make_shared<TGeschreven>();
  rijGeschreven = [geschreven](const std::string& t, TRijSchrijving s, int id) {
    (*geschreven)(t, s, id);
  };
  const std::map<std::string, int> leeg = Rijen();

  // A new project failing half-way: no row of it stays.
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 2, 2, 2);
  const TTotalen totalen = Totalen(*project);
  // Lets twenty rows be written before the error, so there is something to undo. The check on more
  // than 20 rows after the second save shows that this point lay inside the save.
  geschreven->faalBij = 20;
  EXPECT_THROW(project->update(), EZylException);
  EXPECT_EQ(Rijen(), leeg);
  // The id is back at -1, so the next update() stores the project as new and does not look for a
  // row that was undone.
  EXPECT_EQ(project->GetID(), -1);
  geschreven->faalBij = -1;
  geschreven->rijen.clear();
  project->update();
  EXPECT_GT(geschreven->rijen.size(), 20u);
  EXPECT_FALSE(project->NeedsSaving());
  const std::map<std::string, int> opgeslagen = Rijen();
  std::unique_ptr<TProject> terug = Herlaad(project->GetID());
  EXPECT_EQ(Totalen(*terug), totalen);
  EXPECT_EQ(Boom(*terug), Boom(*project));
  terug.reset();

  // A stored project read back, a line changed, a line deleted and an
  // operation renamed, the save failing at each of its writes in turn: the
  // stored project stays as it was, and the next save of the same objects
  // writes it all.
  std::vector<std::map<std::string, int>> weg;
  // Has no end condition of its own: the failing write moves up by one in each round until it lies
  // beyond the last write, the save succeeds and the break below is reached. A save of n writes
  // thus gives n failing rounds and one that passes. Projects of earlier rounds stay stored, so
  // counts are compared within a round.
  for (int faalBij = 0;; ++faalBij) {
    SCOPED_TRACE(faalBij);
    std::unique_ptr<TProject> nieuw = MaakDemoProject(catalogus, 1, 2, 2);
    nieuw->update();
    const int id = nieuw->GetID();
    nieuw.reset();
    // Taken from a separate copy, so that p is still as freshly read when it is changed.
    const std::string bewaard = Boom(*Herlaad(id));
    std::unique_ptr<TProject> p = Herlaad(id);
    const std::map<std::string, int> rijenVoor = Rijen();
    Tprojectdeel* deel = DemoDeel(*p, 0, 1);
    deel->GetRegel(0)->SetBeschrijving("gewijzigd");
    deel->RemoveRegel(deel->GetRegel(1), true);
    DemoDeel(*p, 0, 0)->GetRegel(1)->GetBewerking(1)->SetName("hernoemd");
    geschreven->rijen.clear();
    geschreven->faalBij = faalBij;
    bool gefaald = false;
    try {
      p->update();
    } catch (const EZylException& e) {
      EXPECT_EQ(std::string(e.what()).rfind("schijf vol", 0), 0u) << e.what();
      gefaald = true;
    }
    // Switched off before anything else, because the second save of the same objects has to run to
    // its end.
    geschreven->faalBij = -1;
    if (gefaald) {
      EXPECT_EQ(Rijen(), rijenVoor);
      EXPECT_EQ(Boom(*Herlaad(id)), bewaard);
      // The same objects, not read again. After the failure they must still know what was changed
      // and deleted, or this save would leave part of it out.
      p->update();
    }
    std::unique_ptr<TProject> terug = Herlaad(id);
    Tprojectdeel* gelezen = DemoDeel(*terug, 0, 1);
    ASSERT_EQ(gelezen->RegelCount(), 1);
    EXPECT_EQ(gelezen->GetRegel(0)->GetBeschrijving() + "|" +
                  DemoDeel(*terug, 0, 0)->GetRegel(1)->GetBewerking(1)->GetName(),
              "gewijzigd|hernoemd");
    // The deleted line's rows are gone with it, every other row stays.
    std::map<std::string, int> minder;
    // Rows before minus rows after, per table. Tables with no difference are taken out, so the map
    // holds only what the save removed: one line, one building part, three operations, two loose
    // ones, and what hangs under them in other tables.
    for (auto& [tabel, aantal] : rijenVoor)
      minder[LowerCaseText(tabel)] += aantal;
    for (auto& [tabel, aantal] : Rijen())
      minder[LowerCaseText(tabel)] -= aantal;
    std::erase_if(minder, [](const auto& t) { return t.second == 0; });
    EXPECT_EQ(minder["projectdeelregel"], 1);
    EXPECT_EQ(minder["prjdeelrglbouwdeel"], 1);
    EXPECT_EQ(minder["prjdeelrglbewerkingen"], 3);
    EXPECT_EQ(minder["prjdeelrgllossebewerkingen"], 2);
    // Kept for the comparison after the loop, where the last entry is the round without a failure.
    weg.push_back(minder);
    if (!gefaald) break;
  }
  // Each save that failed and was done again left what a save that did not
  // fail leaves.
  for (const auto& minder : weg)
    EXPECT_EQ(minder, weg.back());
}

// A save whose commit the disk did not confirm (the engine's 9232 after the
// commit point) is committed: the save ends without an error, the objects
// keep their ids and are not to be saved again, the user is told to check
// the disk, and the next save stores nothing twice.
TEST_F(ProjectRows, ASaveTheDiskDidNotConfirmIsCommittedAndNotStoredAgain) {
  // Hides the ui of the fixture within this test; the messages counted below are those this
  // recorder received.
  TRecordingSessionUI ui;
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 2, 2, 2);
  const TTotalen totalen = Totalen(*project);
  size_t commits = 0;
  // Runs at a commit and reports the engine's error for a commit that the disk did not confirm. It
  // counts its calls, because the test does not fix how many commits one save takes, only that
  // each gives one message.
  SetKluisCommitFault([&commits] {
    ++commits;
    TEngineErrorContext c;
    c.database = "zyl2";
    throw EKluisEngineError(KLUIS_COMMITNOTDURABLE, c, EIO, 0);
  });
  project->update();
  // Taken away before the next save, which has to commit normally. It also refers to the local
  // commits, so it must not stay behind after the test.
  SetKluisCommitFault(nullptr);
  ASSERT_NE(project->GetID(), -1);
  EXPECT_FALSE(project->NeedsSaving());
  // Told once for each commit the disk did not confirm.
  EXPECT_GT(commits, 0u);
  EXPECT_EQ(std::count_if(ui.calls.begin(), ui.calls.end(),
                          [](const std::string& c) {
                            return c.rfind(
                                       "ShowMessage|De gegevens zijn opgeslagen, maar de "
                                       "schijf heeft niet bevestigd",
                                       0) == 0;
                          }),
            static_cast<std::ptrdiff_t>(commits));
  // The second save may not add a row: had the objects lost their ids in the first, the whole
  // project would be stored again and the counts would rise.
  const std::map<std::string, int> opgeslagen = Rijen();
  project->update();
  EXPECT_EQ(Rijen(), opgeslagen);
  EXPECT_EQ(Totalen(*Herlaad(project->GetID())), totalen);
}

// Read back, a project's rows are found among those of other projects (a
// key range per part and line), and a project read among few rows equally.
TEST_F(ProjectRows, ProjectsReadBackEqualAmongLargerAndSmallerOnes) {
  std::vector<std::unique_ptr<TProject>> projecten;
  projecten.push_back(MaakDemoProject(catalogus, 1, 1, 1));
  projecten.push_back(MaakDemoProject(catalogus, 3, 4, 4));
  projecten.push_back(MaakDemoProject(catalogus, 1, 2, 1));
  projecten.push_back(MaakSnelDemoProject(catalogus, 2));
  std::vector<std::pair<TTotalen, std::string>> opgeslagen;
  // Each read back first while the tables hold little else.
  for (auto& p : projecten) {
    p->update();
    // The first project is read while it is the only one stored, the fourth while the three others
    // are there. These texts are the measure for the second reading, when the tables hold all
    // four.
    opgeslagen.emplace_back(Totalen(*p), Boom(*Herlaad(p->GetID())));
  }
  ui.calls.clear();
  for (size_t i = 0; i < projecten.size(); ++i) {
    SCOPED_TRACE(i);
    std::unique_ptr<TProject> terug = Herlaad(projecten[i]->GetID());
    EXPECT_EQ(Boom(*terug), opgeslagen[i].second);
    EXPECT_EQ(Totalen(*terug), opgeslagen[i].first);
  }
  EXPECT_EQ(ui.CallsOf("ShowMessage"), std::vector<std::string>{});
}

// A line deleted, and a loose operation deleted on its own, take their
// article rows along, also when the articles were never read back.
TEST_F(ProjectRows, DeletedLinesAndLooseOperationsLeaveNoArticleRow) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 3);
  project->update();
  const int id = project->GetID();
  // Lets go of the objects that were saved. The project read back next never asks for its
  // articles, so the rows have to be found by the delete itself.
  project.reset();
  const int artikelen = RowCount(zyl2, "concrArtikel");

  std::unique_ptr<TProject> terug = Herlaad(id);
  Tprojectdeel* deel = DemoDeel(*terug, 0, 0);
  // Each demo line holds two operations and one loose operation with an article.
  deel->RemoveRegel(deel->GetRegel(1), true);
  TProjectDeelRegel* eerste = deel->GetRegel(0);
  eerste->RemoveLosseBewerking(eerste->GetLosseBewerking(1), true);
  terug->update();
  // Four article rows go: three with the line (two operations and one loose operation) and one
  // with the loose operation taken from the first line.
  EXPECT_EQ(RowCount(zyl2, "concrArtikel"), artikelen - 4);

  // Every article row left names an operation row of its kind.
  std::map<int, std::set<int>> bewerkingen;
  for (auto [klasse, tabel] :
       {std::pair{4000, "prjDeelRglBewerkingen"}, std::pair{4001, "prjDeelRglLosseBewerkingen"}}) {
    auto t = Table(zyl2, tabel);
    t->Open();
    for (t->First(); !t->Eof(); t->Next())
      bewerkingen[klasse].insert(t->FieldByName("id").AsInteger());
    t->Close();
  }
  auto t = Table(zyl2, "concrArtikel");
  t->Open();
  for (t->First(); !t->Eof(); t->Next())
    EXPECT_EQ(bewerkingen[t->FieldByName("concrBewerkingClass").AsInteger()].count(
                  t->FieldByName("concrBewerking").AsInteger()),
              1u)
        << "artikel " << t->FieldByName("id").AsInteger();
  t->Close();
}

// The norm kind an operation takes from the norm book when it looks up its
// consumption unit is a change: the next save stores it (here the stored
// kinds are those of an older norm book).
TEST_F(ProjectRows, ANormKindTakenFromTheNormBookIsStoredByTheNextSave) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 1);
  project->update();
  const int id = project->GetID();
  TProjectDeelRegel* bewaard = DemoDeel(*project, 0, 0)->GetRegel(0);
  // Puts another norm kind in the rows while the saved objects keep theirs, as if they came from
  // an older norm book. The project is then let go and read back with these values.
  for (int i = 0; i < bewaard->BewerkingCount(); ++i)
    ZetVeld("prjDeelRglBewerkingen", bewaard->GetBewerking(i)->GetID(), "normsoort", 2);
  project.reset();

  std::unique_ptr<TProject> terug = Herlaad(id);
  TProjectDeelRegel* regel = DemoDeel(*terug, 0, 0)->GetRegel(0);
  std::vector<std::string> voor, na;
  for (int i = 0; i < regel->BewerkingCount(); ++i) {
    TconcrBewerking* b = regel->GetBewerking(i);
    // GetVerbruikEenheid() is called for its side effect and its result is dropped. The kind is
    // noted before and after to catch the change it makes in the operation.
    voor.push_back(NormSoortTekst(b->GetNormSoort()));
    (void)b->GetVerbruikEenheid();
    na.push_back(NormSoortTekst(b->GetNormSoort()));
  }
  // If the norm book gave the same kinds as the rows hold, nothing would change and the rest of
  // the test would prove nothing.
  ASSERT_NE(na, voor) << "de demo-normen geven geen andere normsoort";
  terug->update();

  std::unique_ptr<TProject> opnieuw = Herlaad(id);
  TProjectDeelRegel* gelezen = DemoDeel(*opnieuw, 0, 0)->GetRegel(0);
  std::vector<std::string> opgeslagen;
  for (int i = 0; i < gelezen->BewerkingCount(); ++i)
    opgeslagen.push_back(NormSoortTekst(gelezen->GetBewerking(i)->GetNormSoort()));
  EXPECT_EQ(opgeslagen, na);
}

// Likewise the formula: an operation stored with another formula than its
// norm's takes the norm's when it looks up its consumption unit, and the
// next save stores that one.
TEST_F(ProjectRows, AFormulaTakenFromTheNormBookIsStoredByTheNextSave) {
  std::unique_ptr<TProject> project = MaakDemoProject(catalogus, 1, 1, 1);
  project->update();
  const int id = project->GetID();
  TProjectDeelRegel* bewaard = DemoDeel(*project, 0, 0)->GetRegel(0);
  ASSERT_GT(bewaard->BewerkingCount(), 0);
  std::vector<int> normFormules;
  for (int i = 0; i < bewaard->BewerkingCount(); ++i) {
    TconcrBewerking* b = bewaard->GetBewerking(i);
    TFormule* eigen = b->GetFormule();
    ASSERT_NE(eigen, nullptr);
    // The formula each operation has at first, which is the one it must return to. The rows get
    // twins numbered from 900: the first operation 900, the second 901.
    normFormules.push_back(eigen->GetID());
    // A twin of the norm's formula under another id, so the row reads back.
    auto* ander = new TFormule(900 + i, true);
    ander->SetFormuleTekst(eigen->GetFormuleTekst());
    ander->SetResultClass(eigen->GetResultClass());
    catalogus.AddFormule(ander);
    ZetVeld("prjDeelRglBewerkingen", b->GetID(), "formuleID", ander->GetID());
  }
  project.reset();

  std::unique_ptr<TProject> terug = Herlaad(id);
  TProjectDeelRegel* regel = DemoDeel(*terug, 0, 0)->GetRegel(0);
  std::vector<int> voor, na;
  for (int i = 0; i < regel->BewerkingCount(); ++i) {
    TconcrBewerking* b = regel->GetBewerking(i);
    voor.push_back(b->GetFormule()->GetID());
    (void)b->GetVerbruikEenheid();
    na.push_back(b->GetFormule()->GetID());
  }
  ASSERT_NE(na, voor);
  // Stricter than the check before it: the formula must not only change, it must become the one
  // noted before the rows were altered.
  ASSERT_EQ(na, normFormules);
  terug->update();

  std::vector<int> opgeslagen;
  // Read straight from the rows and not through a new project, so no lookup in the norm book can
  // come between the stored id and the comparison.
  for (int i = 0; i < regel->BewerkingCount(); ++i)
    opgeslagen.push_back(
        std::stoi(Veld("prjDeelRglBewerkingen", regel->GetBewerking(i)->GetID(), "formuleID")));
  EXPECT_EQ(opgeslagen, na);
}
