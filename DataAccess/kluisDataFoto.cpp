// A project's photos: the rows of table foto and the handler that keeps
// them for the project.
#include <filesystem>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/dbValues.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/pooledQuery.h"
#include "DataAccess/tableMapper.h"

#include "DataAccess/projectFotoU.h"
#include "DataAccess/projectFotosU.h"
#include "DataAccess/zylSessionArchiefU.h"
#include "classes/calcU.h"
#include "classes/projectU.h"
#include "dbengine/dataset/queryDataSet.h"

namespace {

// Photos travel both ways between the table and a project's handler.
// TProjectFotoHandlerKluis::load() passes the handler to TKluisData::LoadFotos, which builds a
// photo per row and sorts it into the normal or the problem photos. update() goes back the other
// way and picks insert or update by the id, where -1 means not stored yet. The needs-saving flag
// links both directions: the setters raise it, and reading or saving clears it.
const char* const kFotoTabel = "foto";

// A photo's target is the project element it shows; none: -1 in both columns.
const TTableMapper<TFoto> kFoto(
    kFotoTabel,
    {
        Kolom<TFoto>("bijschrift", [](TFoto& f) { return f.GetBijschrift(); }),
        Kolom<TFoto>("bronBestandnaam", [](TFoto& f) { return f.GetBronBestandnaam(); }),
        Kolom<TFoto>("Bestandnaam", [](TFoto& f) { return f.GetBestandnaam(); }),
        Kolom<TFoto>("datum",
                     [](TFoto& f) {
                       // An invalid date goes out as empty text, which LoadFotos takes as no date.
                       return IsValidDate(f.GetDatum()) ? DateToYMDText(f.GetDatum())
                                                        : std::string();
                     }),
        Kolom<TFoto>("project", [](TFoto& f) { return f.GetHandler()->GetProject().GetID(); }),
        Kolom<TFoto>("projectdeel",
                     [](TFoto& f) {
                       // The id alone does not identify a target: LoadFotos searches by class id
                       // and id together, so both columns must come from the same object.
                       TCalcElt* doel = f.GetDoel();
                       return doel != nullptr ? doel->GetID() : -1;
                     }),
        Kolom<TFoto>("projectdeelcla",
                     [](TFoto& f) {
                       TCalcElt* doel = f.GetDoel();
                       return doel != nullptr ? doel->ClassID() : -1;
                     }),
    });

}  // namespace

void TFoto::SetDatum(TDateTime date) {
  // Setting the same date again leaves the flag alone, so update() does not rewrite an unchanged
  // row.
  if (date == datum_) return;
  datum_ = date;
  SetNeedsSaving(true);
}

void TFoto::SetDoel(TCalcElt* doel) {
  // Targets are compared by pointer: another object with the same id still counts as a change.
  if (doel == doel_) return;
  doel_ = doel;
  SetNeedsSaving(true);
}

void TProjectFotoHandlerKluis::load() {
  if (geladen_) return;
  // Set before reading, so a load() reached again while LoadFotos runs returns at once.
  geladen_ = true;
  auto& data = dynamic_cast<TKluisData&>(ObjectStore());
  // These texts are dropped on return; LoadFotos also puts each of them in meldingen_, which
  // stays.
  TXStringList problemen;
  data.LoadFotos(*this, meldingen_, problemen);
}

void TProjectFotoHandlerKluis::AddFoto(std::unique_ptr<TFoto> foto) {
  // The project column is read through the photo's handler, so a new photo needs this link before
  // update() can insert it.
  foto->SetHandler(this);
  fotos_.push_back(std::move(foto));
}

int TProjectFotoHandlerKluis::DeleteAllFotos() {
  // A project with id -1 has no rows to delete, so the count is 0. The rows go before the lists,
  // so if the delete throws, the photos in memory are still there.
  const int deleted =
      project_.GetID() == -1
          ? 0
          : dynamic_cast<TKluisData&>(ObjectStore()).DeleteFotosVanProject(project_);
  fotos_.clear();
  problemen_.clear();
  return deleted;
}

void TProjectFotoHandlerKluis::UnloadFotos() {
  fotos_.clear();
  problemen_.clear();
  meldingen_.Clear();
  // Lets the next load() read the table again; changes not yet saved by update() are gone with the
  // lists.
  geladen_ = false;
}

void TProjectFotoHandlerKluis::update() {
  auto& data = dynamic_cast<TKluisData&>(ObjectStore());
  for (auto& foto : fotos_) {
    // A photo with id -1 is inserted whatever its flag says; a stored one is written only when
    // flagged. Problem photos are not in this loop, so a target that was not found is not written
    // over the stored one.
    if (foto->GetID() == -1)
      data.SaveNewFoto(*foto);
    else if (foto->NeedsSaving())
      data.UpdateFoto(*foto);
    // Reached only after the write has returned, so a photo whose save throws keeps its flag for a
    // next update().
    foto->SetNeedsSaving(false);
  }
}

std::unique_ptr<TProjectFotoHandler> TKluisData::NewProjectFotoHandler(TProject& project) {
  return std::make_unique<TProjectFotos>(project);
}

void TKluisData::LoadFotos(TProjectFotoHandlerKluis& handler, TXStringList& messages,
                           TXStringList& problems) {
  TProject& project = handler.GetProject();
  project.load();
  // Without a calculation no target can be looked up, so each photo of such a project ends up
  // among the problem photos.
  TBaseCalc* calc = project.IsRegiewerk() ? nullptr : project.GetCalcOf();
  // Reading the project parts makes every photo target findable.
  if (calc != nullptr) calc->FindProjectdeelByID(-1);
  const std::string map = project.GetFotoMap();
  WithPooledQuery(70, {project.GetID()}, kZyl2, [&](TKluisQuery& q) {
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
      TXStringList fotoProblemen;
      auto foto = std::make_unique<TFoto>(q.FieldByName("id").AsInteger(), true);
      foto->SetHandler(&handler);
      foto->SetBijschrift(q.FieldByName("bijschrift").AsString());
      foto->SetBestandnaam(q.FieldByName("Bestandnaam").AsString());
      foto->SetBronBestandnaam(q.FieldByName("bronBestandnaam").AsString());
      // A date that cannot be read names the photo; an empty one is none.
      foto->SetDatum(LeesVeld("datum", Format("foto met id %d", foto->GetID()), [&] {
        return YMDTextToDate(TrimText(q.FieldByName("datum").AsString()));
      }));
      std::string message;
      TCalcElt* doel = nullptr;
      if (calc != nullptr)
        doel = calc->FindDoelByClassID(q.FieldByName("projectdeelcla").AsInteger(),
                                       q.FieldByName("projectdeel").AsInteger(), message);
      foto->SetDoel(doel);
      // Folder and name are joined as they are, so the folder has to bring its own trailing
      // separator.
      const std::string pad = map + foto->GetBestandnaam();
      // With an error code the check does not throw on an unreachable path; it returns false and
      // the file counts as missing.
      std::error_code error;
      if (!std::filesystem::is_regular_file(pad, error))
        fotoProblemen.Add(
            Format("Bestand %s, bron van foto met bijschrift %s en id %d bestaat niet", pad,
                   SingleQuoted(foto->GetBijschrift()), foto->GetID()));
      if (doel == nullptr)
        fotoProblemen.Add(message.empty() ? std::string("Kan het doel van de foto niet vinden")
                                          : message);
      // Only a text with visible characters makes a problem photo. If the search fails with
      // message " ", that text is added because it is not empty, but it trims to nothing, so blank
      // stays true and the photo goes to AddFoto.
      bool blank = true;
      for (int i = 0; i < fotoProblemen.Count(); ++i)
        if (!TrimText(fotoProblemen[i]).empty()) blank = false;
      // The setters above raised the flag; without this, update() would write back every normal
      // photo just read.
      foto->SetNeedsSaving(false);
      if (blank) {
        handler.AddFoto(std::move(foto));
      } else {
        handler.AddProbleemFoto(std::move(foto));
        for (int i = 0; i < fotoProblemen.Count(); ++i)
          problems.Add(fotoProblemen[i]);
      }
      for (int i = 0; i < fotoProblemen.Count(); ++i)
        messages.Add(fotoProblemen[i]);
    }
  });
}

void TKluisData::SaveNewFoto(TFoto& foto) {
  // Keeping the new id makes the next update() take the update branch instead of inserting a
  // second row.
  foto.SetID(VoegRijIn(*this, kZyl2, kFoto, foto));
}

void TKluisData::UpdateFoto(TFoto& foto) {
  ZYL_ASSERT(foto.GetID() >= 0, "UpdateFoto zonder id");
  WerkRijBij(*this, kZyl2, kFoto, foto, foto.GetID());
}

bool TKluisData::DeleteFoto(TFoto& foto) {
  ZYL_ASSERT(foto.GetID() != -1, "DeleteFoto zonder id");
  return DeleteRecord(kFotoTabel, kZyl2, foto.GetID()) > 0;
}

int TKluisData::DeleteFotosVanProject(TProject& project) {
  TPooledQuery q(*this, 71, {project.GetID()}, kZyl2);
  q->ExecSQL();
  return q->RowsAffected();
}

bool TKluisData::ArchiefZipExists(const std::string& folder) {
  // The leading :: picks the free function; without it this method would call itself without end.
  return ::ArchiefZipExists(folder);
}

void TKluisData::ListArchiefZip(const std::string& folder, TXStringList& list) {
  ::ListArchiefZip(folder, list);
}
