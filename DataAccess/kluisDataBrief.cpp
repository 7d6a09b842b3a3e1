// Letter templates: the program's rows in zyl1, the user's copies in zyl2
// (each naming its program template in progId), their rich-text parts read
// on first use.
#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/kluisLetterStore.h"
#include "DataAccess/kluisLetterTextStore.h"
#include "DataAccess/tableMapper.h"
#include "classes/ports/baseSessionUIu.h"
#include "platform/scopeGuard.h"

#include "classes/briefU.h"
#include "classes/classIdU.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

const char* const kBriefTabel = "RTFTekst";

// The value asked of the user interface for a template's form class ids.
constexpr int kFormKlasseVraag = 0;

// Parts count from 0, so part 0 is stored in column Tekst0 and part 1 in Tekst1. Writing and
// reading both build the name here, which keeps a part's index and its column in step.
std::string TekstVeld(int i) {
  return "Tekst" + std::to_string(i);
}

std::string CatalogusNaam(int catalogue) {
  return catalogue == kZyl2 ? "zyl2" : "zyl1";
}

// The form class of a stored user-interface class id; it must be known.
const TFormClassInfo* FormKlasse(int classId) {
  ZYL_ASSERT(gSessionUI != nullptr, "brief lezen zonder gebruikersinterface");
  const TFormClassInfo* form = gSessionUI->GetFormClass(classId);
  ZYL_ASSERT(form != nullptr, Format("formulierklasse %d is niet geregistreerd", classId));
  return form;
}

// The form class the user interface gives for the template; none without one.
int ViewerKlasse(TBrief& brief) {
  return gSessionUI != nullptr ? gSessionUI->GetViewerClassId(brief, kFormKlasseVraag) : -1;
}

// Without a user interface the answer is -1. ReadBrief takes an editorClass of -1 as a row without
// settings to load and stops after the ids.
int EditorKlasse(TBrief& brief) {
  return gSessionUI != nullptr ? gSessionUI->GetEditorClassId(brief, kFormKlasseVraag) : -1;
}

// The tab is a bit, not an index: 1 for calculatie, 2 for orders, 4 for factuur. With flags 5 the
// first and the last are set and orders is not. ReadBrief packs the same bits, so both sides must
// change together.
bool HeeftTab(TBrief& brief, uint8_t tab) {
  return (brief.GetTabFlags() & tab) != 0;
}

// A template's settings; its rich-text parts are BLOBs written beside them.
const TTableMapper<TBrief> kBrief(
    kBriefTabel,
    {
        Kolom<TBrief>("toon", [](TBrief& b) { return b.IsVisible(); }),
        Kolom<TBrief>("VoorIeder", [](TBrief& b) { return b.IsVoorIeder(); }),
        Kolom<TBrief>("NieuwePagina", [](TBrief& b) { return b.IsNieuwePagina(); }),
        Kolom<TBrief>("Bewerkbaar", [](TBrief& b) { return b.IsBewerkbaar(); }),
        Kolom<TBrief>("DefaultBestandnaam", [](TBrief& b) { return b.GetDefaultBestandnaam(); }),
        Kolom<TBrief>("Menunaam", [](TBrief& b) { return b.GetName(); }),
        Kolom<TBrief>("progId", [](TBrief& b) { return b.GetProgId(); }),
        Kolom<TBrief>("class", [](TBrief& b) { return b.ClassID(); }),
        Kolom<TBrief>("viewerclass", [](TBrief& b) { return ViewerKlasse(b); }),
        Kolom<TBrief>("editorClass", [](TBrief& b) { return EditorKlasse(b); }),
        Kolom<TBrief>("geldig", [](TBrief&) { return true; }),
        Kolom<TBrief>("calculatie", [](TBrief& b) { return HeeftTab(b, 1); }),
        Kolom<TBrief>("orders", [](TBrief& b) { return HeeftTab(b, 2); }),
        Kolom<TBrief>("factuur", [](TBrief& b) { return HeeftTab(b, 4); }),
    });

// Writes the template into the row storedId of the catalogue, naming the
// program template its progId holds.
void WriteBrief(TKluisConnection& data, TBrief& brief, int catalogue, int storedId) {
  // A row in zyl2 is tied to its program template by progId alone, and LoadGebruikersBrieven
  // asserts that it has one. A template with progId -1 is therefore refused before anything is
  // written.
  if (catalogue == kZyl2 && brief.GetProgId() == -1) {
    ShowMessageBeep("Fout met vastleggen een ontwerp. Wilt u dit bij ZylSoftware melden.");
    return;
  }
  // The parts go into the row whole: read them before it is written over.
  for (int i = 0; i < brief.GetPartCount(); ++i)
    brief.GetTekst(i);
  const TDbRij rij = kBrief.Rij(brief, TKolomBij::altijd);
  const bool found =
      data.EditFirstRow(19, {SqlName(kBriefTabel), storedId}, catalogue, [&](TKluisQuery& q) {
        data.WriteFields(q, rij.names, rij.values);
        for (int i = 0; i < brief.GetPartCount(); ++i) {
          TMemoryStream part(brief.GetTekst(i));
          TKluisConnection::SaveStreamToBlob(q.FieldByName(TekstVeld(i)), part, true);
        }
        // The version comes from the connection and not from the template, so it cannot be a
        // column of kBrief and is set separately.
        q.FieldByName("versie").SetAsInteger(data.DbVersion());
      });
  if (!found)
    DebugMessageFmt("Opslaan brief met ID %d in %s is mislukt", storedId, CatalogusNaam(catalogue));
}

}  // namespace

void TKluisLetterStore::ReadBrief(int catalogue, TDataSet& ds, TBrief& brief) {
  // The id and progId are set on every read, also for a template that already has its settings.
  brief.SetID(db_.ToObjectId(ds.FieldByName("id").AsInteger(), catalogue));
  brief.SetOrigId(ds.FieldByName("progId").AsInteger());
  // Cleared here as well as at the end, because the early return below never reaches the end.
  brief.SetNeedsSaving(false);
  const int editorClass = ds.FieldByName("editorClass").AsInteger();
  // The settings come with the first load only.
  if (editorClass == -1 || brief.GetEditorForm() != nullptr) return;
  brief.SetDefaultDir(ds.FieldByName("defaultdir").AsString());
  brief.SetVisible(ds.FieldByName("toon").AsBoolean());
  brief.SetBewerkbaar(ds.FieldByName("bewerkbaar").AsBoolean());
  brief.SetVoorIeder(ds.FieldByName("VoorIeder").AsBoolean());
  brief.SetNieuwePagina(ds.FieldByName("nieuwePagina").AsBoolean());
  brief.SetName(ds.FieldByName("menunaam").AsString());
  // The editor form doubles as the mark that the settings are loaded: once it is set, a later
  // ReadBrief of the same template leaves them alone.
  brief.SetEditorForm(FormKlasse(editorClass));
  brief.SetDefaultBestandnaam(ds.FieldByName("DefaultBestandnaam").AsString());
  // For example, calculatie and factuur true with orders false gives 1 | 4 = 5.
  brief.SetTabFlags(static_cast<uint8_t>((ds.FieldByName("calculatie").AsBoolean() ? 1 : 0) |
                                         (ds.FieldByName("orders").AsBoolean() ? 2 : 0) |
                                         (ds.FieldByName("factuur").AsBoolean() ? 4 : 0)));
  // The check columns are read from program rows only; a template read from zyl2 does not get
  // these flags here.
  if (catalogue == kZyl1)
    brief.SetCheckFlags(
        static_cast<uint8_t>((ds.FieldByName("checkOfferte").AsBoolean() ? 1 : 0) |
                             (ds.FieldByName("checkOrder").AsBoolean() ? 2 : 0) |
                             (ds.FieldByName("checkFacturen").AsBoolean() ? 4 : 0)));
  // Unlike the editor class, a negative viewer class is allowed: the template then gets no viewer
  // form but still keeps the number. Any other value must be a registered form class, or
  // FormKlasse asserts.
  const int viewerClass = ds.FieldByName("viewerClass").AsInteger();
  brief.SetViewerForm(viewerClass < 0 ? nullptr : FormKlasse(viewerClass), viewerClass);
  brief.SetNeedsSaving(false);
}

// Appends one new object per usable row, of the class the row itself names. Rows that are not
// geldig or whose class id is unknown are skipped silently.
void TKluisLetterStore::LoadBrievenOf(TIdList& list, int catalogue) {
  const int n = catalogue == kZyl1 ? 69 : 11;
  const TSqlArgs args = catalogue == kZyl1 ? TSqlArgs{} : TSqlArgs{SqlName(kBriefTabel)};
  db_.ForEachPooledRow(n, args, catalogue, [&](TKluisQuery& q) {
    if (!q.FieldByName("geldig").AsBoolean()) return;
    TClass cls = ClassIdToIdClass(q.FieldByName("class").AsInteger());
    if (cls == nullptr) return;
    // This check must precede the cast below, which does no checking of its own. An unknown class
    // is passed over, but a known class that is no TBrief is an error.
    ZYL_ASSERT(cls->InheritsFrom(TBrief::StaticClass()), "briefklasse is geen TBrief");
    // The unique_ptr holds the object until it goes to the list, so an exception while reading
    // destroys the half-read template.
    std::unique_ptr<TBrief> brief(static_cast<TBrief*>(NewIdObject(cls, -1, true)));
    // The catalogue number is stored as the origin, and other methods compare that origin with
    // OriginGebruiker to choose a catalogue. The two sets of constants therefore have to agree.
    brief->SetOrigin(static_cast<uint8_t>(catalogue));
    ReadBrief(catalogue, q, *brief);
    ZYL_ASSERT(brief->GetID() >= 0, "brief met een negatief id");
    brief->SetNeedsSaving(false);
    // The row's own id is kept apart from the object id, because UpdateBrief and DeleteRtfTekst
    // address the zyl2 row by it.
    if (catalogue == kZyl2) brief->SetUserId(q.FieldByName("id").AsInteger());
    list.Add(brief.release());
  });
}

// The program templates must be in the handler first, since each user copy is looked up there by
// its progId. Only the copy's user id is carried over: a zyl2 row 12 with progId 40 gives template
// 40 the user id 12 and the user origin. If two copies name the same template, the last one read
// wins.
void TKluisLetterStore::LoadGebruikersBrieven(TBriefHandler& handler) {
  TIdList programma;
  LoadBrievenOf(programma, kZyl1);
  for (TIDObject* b : programma)
    handler.AddBrief(static_cast<TBrief*>(b));
  TIdListO gebruiker;
  LoadBrievenOf(gebruiker, kZyl2);
  for (TIDObject* b : gebruiker) {
    auto* kopie = static_cast<TBrief*>(b);
    ZYL_ASSERT(kopie->GetProgId() != -1, "gebruikersbrief zonder progId");
    TBrief* brief = handler.FindBriefById(kopie->GetProgId());
    // A copy whose program template is not found is reported and skipped; the remaining copies are
    // still handled.
    if (brief == nullptr) {
      ShowMessageFmtBeep("kan gebruikersbrief met progId %d niet vinden", kopie->GetProgId());
      continue;
    }
    brief->SetOrigin(OriginGebruiker);
    brief->SetUserId(kopie->GetUserId());
    brief->SetOrigId(brief->GetID());
    brief->SetNeedsSaving(false);
  }
}

// The caller sizes parts, and that size decides how many Tekst columns are read. Only the first
// row counts; without a row, parts stays as it was and the result is false.
bool TKluisLetterTextStore::LoadRtfTekst(int id, int catalogue, std::vector<std::string>& parts) {
  bool found = false;
  db_.ForEachPooledRow(19, {SqlName(kBriefTabel), id}, catalogue, [&](TKluisQuery& q) {
    if (found) return;
    found = true;
    for (size_t i = 0; i < parts.size(); ++i)
      parts[i] =
          db_.LoadStreamFromBlob(q.FieldByName(TekstVeld(static_cast<int>(i))), true)->DataString();
  });
  return found;
}

// The origin picks the catalogue, so it must be right before the texts are first asked for. If no
// row is found, the template gets its full number of parts, all empty.
void TKluisLetterStore::LoadBriefTekst(TBrief& brief) {
  std::vector<std::string> parts(static_cast<size_t>(brief.GetPartCount()));
  teksten_.LoadRtfTekst(brief.DbId(), brief.GetOrigin() == OriginGebruiker ? kZyl2 : kZyl1, parts);
  brief.SetTeksten(std::move(parts));
}

void TKluisLetterStore::LoadBriefMenuTekst(TBrief& brief) {
  ZYL_ASSERT(brief.GetID() >= 0, "menutekst van een niet opgeslagen brief");
  bool found = false;
  db_.ForEachPooledRow(19, {SqlName(kBriefTabel), brief.DbId()},
                       brief.GetOrigin() == OriginGebruiker ? kZyl2 : kZyl1, [&](TKluisQuery& q) {
                         if (found) return;
                         found = true;
                         brief.SetName(q.FieldByName("menunaam").AsString());
                       });
  if (!found) DebugMessageFmt("Kan menutekst niet laden. ID: %d", brief.GetID());
}

// In data-entry mode the program's own row in zyl1 is written, and templates with a user copy are
// refused. Otherwise the change goes to zyl2, into the existing copy or into a new one.
void TKluisLetterStore::UpdateBrief(TBrief& brief) {
  if (IsInvoerModus()) {
    if (brief.GetOrigin() == OriginGebruiker) {
      DebugMessage("Bij invoer kunnen alleen maar programma-brieven gewijzigd worden");
      return;
    }
    WriteBrief(db_, brief, kZyl1, brief.GetID());
    brief.SetNeedsSaving(false);
    return;
  }
  if (brief.GetOrigin() == OriginGebruiker) {
    WriteBrief(db_, brief, kZyl2, brief.GetUserId());
    brief.SetNeedsSaving(false);
    return;
  }
  // A program template becomes the user copy of itself: a zyl2 row naming
  // it. Its parts are read from the program row before it stands for the
  // new, empty one.
  for (int i = 0; i < brief.GetPartCount(); ++i)
    brief.GetTekst(i);
  const int userId = db_.NewRecordId(kBriefTabel, kZyl2);
  brief.SetUserId(userId);
  brief.SetOrigin(OriginGebruiker);
  // The template's own id becomes its progId, and this has to happen before WriteBrief, which
  // refuses a zyl2 template whose progId is -1. Template 40 with new user id 12 ends up as zyl2
  // row 12 naming 40.
  brief.SetOrigId(brief.GetID());
  brief.SetNeedsSaving(false);
  WriteBrief(db_, brief, kZyl2, userId);
}

// Deletes by progId and not by the row's id, so a template without a progId has nothing to delete.
void TKluisLetterStore::DeleteBriefKopie(TBrief& brief) {
  if (brief.GetProgId() == -1) return;
  brief.SetOpened(false);
  const int deleted = db_.ExecPooled(67, {SqlName("rtfTekst"), brief.GetProgId()}, kZyl2);
  // The template goes back to the program origin only if a row was really deleted. The load below
  // follows in both cases and must come after this reset, so that it sees the new origin.
  if (deleted > 0) {
    brief.SetOrigId(-1);
    brief.SetUserId(-1);
    brief.SetOrigin(OriginProgramma);
  }
  brief.load();
}

// Removes exactly the row with the template's user id, then turns the object back into the program
// template without reloading its settings.
void TKluisLetterStore::DeleteRtfTekst(TBrief& brief) {
  ZYL_ASSERT(brief.GetOrigin() == OriginGebruiker && brief.GetUserId() >= 0,
             "DeleteRtfTekst van een brief zonder gebruikerskopie");
  db_.DeleteRecord("rtfTekst", kZyl2, brief.GetUserId());
  brief.SetOrigin(OriginProgramma);
  brief.SetUserId(-1);
  // The id is taken from progId, so this must come before progId is cleared on the next line.
  brief.SetID(brief.GetProgId());
  brief.SetOrigId(-1);
  brief.SetNeedsSaving(false);
  // The parts still held are those of the deleted copy; wiping them lets the next use read the
  // program's texts.
  brief.WisTeksten();
}

// Moves the user's texts into the program's row and then removes the user's copy.
void TKluisLetterTextStore::MergeTeksten(TBrief& brief) {
  // Only the data-entry mode changes the program's row: elsewhere the zyl1
  // query answers a copy, and the user's texts would go for nothing.
  if (!IsInvoerModus()) return;
  // Set only after the post, so an empty user row or an exception leaves the copy in zyl2
  // undeleted.
  bool merged = false;
  db_.WithPooledQuery(19, {SqlName(kBriefTabel), brief.GetUserId()}, kZyl2, [&](TKluisQuery& user) {
    user.Open();
    if (user.IsEmpty()) return;
    db_.PrepareStatement(19, {SqlName(kBriefTabel), brief.GetID()}, kZyl1);
    TKluisQuery& programma = db_.Query(kZyl1);
    // Closes the program query on every way out, including the two exceptions below.
    auto close = platform::OnExit([&] { programma.Close(); });
    programma.Open();
    // The user's copy stays when its texts have nowhere to go; the user is
    // told why the merge did nothing.
    if (programma.IsEmpty())
      throw EZylException(Format(
          "Kan de teksten van brief %s niet overnemen: het programma heeft geen brief met id %d",
          SingleQuoted(brief.GetName()), brief.GetID()));
    // Both checks come before Edit, so a refused merge has changed nothing in either catalogue.
    if (!programma.CanModify())
      throw EZylException(Format(
          "Kan de teksten van brief %s niet overnemen: de brieven van het programma kunnen niet "
          "worden gewijzigd",
          SingleQuoted(brief.GetName())));
    programma.Edit();
    for (int i : {0, 1})  // the stored bytes as they are
      programma.FieldByName(TekstVeld(i)).SetAsString(user.FieldByName(TekstVeld(i)).AsString());
    programma.Post();
    merged = true;
  });
  // The deletion waits until the pooled query that was reading this same row is finished.
  if (merged) db_.DeleteRecord(kBriefTabel, kZyl2, brief.GetUserId());
}
