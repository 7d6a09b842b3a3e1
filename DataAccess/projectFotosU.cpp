// Project photos: the handler's rules and the JPEG re-encoding (libjpeg).
#include "DataAccess/projectFotosU.h"

#include <fcntl.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <filesystem>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/calcU.h"
#include "classes/projectU.h"
#include "platform/folderRights.h"
#include "platform/scopeGuard.h"

namespace {

namespace fs = std::filesystem;

// The unit's messages.
constexpr const char* kBestaatNiet = "Bestand %s bestaat niet";
constexpr const char* kDoelLeeg = "doel is leeg";
constexpr const char* kAnderProject = "Doel komt niet uit hetzelfde project";
constexpr const char* kVerkeerdType = "Het bestand heeft niet het goede type";
constexpr const char* kDubbel =
    "U kunt niet twee keer dezelfde foto toevoegen.\r\nBron: %s\r\nDoel: %s (bestaat al)\r\n";
constexpr const char* kKanNietWissen = "Kan bestand %s niet wissen";
constexpr const char* kGeenJpeg = "Het bestand %s is geen leesbare JPEG-afbeelding";
constexpr const char* kKanNietSchrijven = "Kan %s niet schrijven";
constexpr const char* kLinkMap = "De fotomap %s is een koppeling";
constexpr const char* kLeesFoutenTitel = "Fouten bij het lezen van de fotos";

// mgr must stay the first member: libjpeg hands back only a pointer to it, and OnJpegError casts
// that to the whole struct to reach jump.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Replaces libjpeg's own error_exit, which ends the process. The handler may not return to
// libjpeg, so it jumps back to the setjmp in ReencodeJpeg.
void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Looks at the path itself, not at what it points to. A path that cannot be examined, such as a
// folder not made yet, counts as no link.
bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// lstat on "fotos/" would follow a link named fotos, so IsLink needs the path without its slash. A
// lone "/" is kept.
std::string StripSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

TKluisData& Data() {
  return dynamic_cast<TKluisData&>(ObjectStore());
}

// A failed delete is reported only when asked; a missing file is no failure.
void DeleteCopy(const std::string& name, bool report) {
  std::error_code ec;
  // symlink_status does not follow links: a link whose target is gone still counts as present, and
  // the remove below takes the link, not its target.
  if (!fs::exists(fs::symlink_status(name, ec))) return;
  fs::remove(name, ec);
  if (ec && report) ShowMessageFmtBeep(kKanNietWissen, name);
}

}  // namespace

// The source is opened first, so a missing one leaves no target behind. The pixels are decoded and
// encoded again row by row; markers such as EXIF are not carried over.
bool ReencodeJpeg(const std::string& source, const std::string& target, int quality,
                  std::string& error) {
  FILE* in = std::fopen(source.c_str(), "rb");
  if (in == nullptr) {
    error = Format(kBestaatNiet, source);
    return false;
  }
  // O_EXCL makes the open fail on a name already in use. The file is therefore this call's own,
  // which is what allows the unlink at the end. It starts readable by its owner only; when
  // GiveFileRights fails, the copy goes on regardless.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) (void)platform::GiveFileRights(fd, target);
  FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (out == nullptr) {
    if (fd >= 0) ::close(fd);
    std::fclose(in);
    error = Format(kKanNietSchrijven, target);
    return false;
  }
  jpeg_decompress_struct dec{};
  jpeg_compress_struct enc{};
  JpegError decErr{}, encErr{};
  dec.err = jpeg_std_error(&decErr.mgr);
  decErr.mgr.error_exit = OnJpegError;
  enc.err = jpeg_std_error(&encErr.mgr);
  encErr.mgr.error_exit = OnJpegError;
  // Everything the jumps skip over lives above them: no destructor is lost.
  std::vector<JSAMPLE> row;
  bool ok = false;
  jpeg_create_decompress(&dec);
  jpeg_create_compress(&enc);
  // An error in the decoder or the encoder lands here with a nonzero value and skips the block. ok
  // is still false then, since it is set only after the last libjpeg call in it.
  if (setjmp(decErr.jump) == 0 && setjmp(encErr.jump) == 0) {
    jpeg_stdio_src(&dec, in);
    jpeg_read_header(&dec, TRUE);
    jpeg_start_decompress(&dec);
    jpeg_stdio_dest(&enc, out);
    // The output sizes are known only after jpeg_start_decompress. The four input fields must be
    // filled before jpeg_set_defaults, which chooses the file's colour space from in_color_space;
    // the quality follows, as the defaults would overwrite it.
    enc.image_width = dec.output_width;
    enc.image_height = dec.output_height;
    enc.input_components = dec.output_components;
    enc.in_color_space = dec.out_color_space;
    jpeg_set_defaults(&enc);
    jpeg_set_quality(&enc, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(&enc, TRUE);
    // Room for one scanline: 4000 pixels of 3 components take 12000 samples.
    row.resize(size_t(dec.output_width) * size_t(dec.output_components));
    while (dec.output_scanline < dec.output_height) {
      JSAMPROW rows[1] = {row.data()};
      jpeg_read_scanlines(&dec, rows, 1);
      jpeg_write_scanlines(&enc, rows, 1);
    }
    jpeg_finish_decompress(&dec);
    jpeg_finish_compress(&enc);
    ok = true;
  }
  // Reached after success and after a jump alike, so both libjpeg objects are released either way.
  jpeg_destroy_compress(&enc);
  jpeg_destroy_decompress(&dec);
  std::fclose(in);
  // Closing writes out what is still buffered, so a full disk may show only here. The close stands
  // first in the condition because it must happen even when ok is false.
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    error = Format(kKanNietSchrijven, target);
  } else if (!ok) {
    error = Format(kGeenJpeg, source);
  }
  if (!ok) ::unlink(target.c_str());
  return ok;
}

// ---- TProjectFotos ----

TProjectFotos::TProjectFotos(TProject& project, std::function<int()> quality)
    : TProjectFotoHandlerKluis(project), quality_(std::move(quality)) {
  if (!quality_) {
    // Looked up at each call, so a changed setting counts from the next photo added. Without a
    // catalogue session the quality is 75.
    quality_ = [] {
      auto* session = dynamic_cast<TZylSessionCatalogus*>(gSessionRoles.session);
      return session ? int(session->Settings().GetByte(settingsoffset::FotoKwaliteit)) : 75;
    };
  }
  // The photos of a removed element go with it, files and rows, unasked.
  project_.AddRemoveListener(
      [this](TObject* element) {
        if (auto* obj = dynamic_cast<TIDObject*>(element)) DeleteFotosVan(obj);
      },
      this);
}

TProjectFotos::~TProjectFotos() {
  // The listener holds a pointer to this object and was registered under it; left in place, a
  // later removal would call into a destroyed handler.
  project_.RemoveRemoveListeners(this);
}

std::string TProjectFotos::GetFolder() {
  return project_.GetFotoMap();
}

void TProjectFotos::load() {
  if (geladen_) return;
  TProjectFotoHandlerKluis::load();
  bool blank = true;
  for (int i = 0; i < meldingen_.Count(); ++i)
    if (!TrimText(meldingen_[i]).empty()) blank = false;
  // The question needs both a message with visible text and at least one problem photo.
  if (blank || problemen_.empty()) return;
  std::string text = meldingen_.Text() + "Wilt u deze fouten herstellen J/N?" +
                     std::string(LineBreak) +
                     "Bij het hestellen worden de foto's uit Palentor verwijderd.";
  // Repairing deletes: Nee has the focus. Refused, the photos stay listed
  // among the problems.
  if (!IsOkOrYes(AskYesNo(kLeesFoutenTitel, text, mrNo))) return;
  // A file that cannot be deleted does not keep its row: the failure is passed over and the row
  // goes too.
  for (auto& foto : problemen_) {
    DeleteCopy(FileNameOf(*foto), false);
    Data().DeleteFoto(*foto);
  }
  problemen_.clear();
}

// The pointers remain owned by fotos_ and are dead once DeleteFoto has run on them. A null element
// gives an empty list.
std::vector<TFoto*> TProjectFotos::GetFotosVan(TIDObject* element) {
  load();
  std::vector<TFoto*> found;
  for (auto& f : fotos_)
    if (element != nullptr && f->GetDoel() == element) found.push_back(f.get());
  return found;
}

TFoto* TProjectFotos::AddFoto(const std::string& fileName, const std::string& caption,
                              std::string& error, TIDObject* target) {
  error.clear();
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) {
    error = Format(kBestaatNiet, fileName);
    return nullptr;
  }
  if (target == nullptr) {
    error = kDoelLeeg;
    return nullptr;
  }
  auto* element = dynamic_cast<TCalcElt*>(target);
  if (element == nullptr || element->GetProject() != &project_) {
    error = kAnderProject;
    return nullptr;
  }
  std::string ext = LowerCaseText(fs::path(fileName).extension().string());
  if (ext != ".jpg" && ext != ".jpeg") {
    error = kVerkeerdType;
    return nullptr;
  }
  // Loaded before the new row is stored; a later first load would otherwise read that row as well.
  load();
  std::string folder = GetFolder();
  // The copy is always "<name>.jpg", the name the duplicate test looks for:
  // a ".jpeg" source can never slip past it and overwrite a copy.
  std::string copyName = fs::path(fileName).stem().string() + ".jpg";
  if (IsLink(StripSlash(folder))) {
    error = Format(kLinkMap, folder);
    return nullptr;
  }
  // Compares names, not pictures: "a/Tuin.jpeg" and "b/Tuin.JPG" both become "Tuin.jpg", so the
  // second is refused.
  if (fs::exists(fs::symlink_status(folder + copyName, ec))) {
    error = Format(kDubbel, fileName, folder + copyName);
    return nullptr;
  }
  // An id of -1 means not stored yet; the element is stored before the photo that refers to it.
  if (element->GetID() == -1) element->savenew();
  // The link test is repeated because the folder may not have existed at the first one. O_NOFOLLOW
  // in ReencodeJpeg guards only the file name, not the folders above it.
  if (!platform::MakeFolders(folder, ec) || IsLink(StripSlash(folder))) {
    error = Format(kKanNietSchrijven, folder);
    return nullptr;
  }
  if (!ReencodeJpeg(fileName, folder + copyName, quality_(), error)) return nullptr;
  auto foto = std::make_unique<TFoto>();
  foto->SetHandler(this);
  foto->SetBronBestandnaam(fileName);
  foto->SetBijschrift(caption);
  foto->SetDatum(Now());
  foto->SetBestandnaam(copyName);
  foto->SetDoel(element);
  // If storing the row throws, the copy just written is deleted, so no file stays behind without a
  // row.
  auto wisKopie = platform::OnFailure([&] { DeleteCopy(folder + copyName, false); });
  Data().SaveNewFoto(*foto);
  wisKopie.Dismiss();
  foto->SetNeedsSaving(false);
  TFoto* added = foto.get();
  TProjectFotoHandlerKluis::AddFoto(std::move(foto));
  return added;
}

void TProjectFotos::DeleteFoto(TFoto* foto, bool deleteStored, bool report) {
  auto it =
      std::find_if(fotos_.begin(), fotos_.end(), [foto](const auto& f) { return f.get() == foto; });
  ZYL_ASSERT(foto != nullptr && foto->GetID() != -1 && it != fotos_.end(),
             "fotoU: de foto is niet opgeslagen of hoort niet bij dit project");
  // Taken out of the list before the erase, because the file name and the row are still needed
  // below. The caller's pointer is invalid after return, also when deleteStored is false.
  std::unique_ptr<TFoto> owned = std::move(*it);
  fotos_.erase(it);
  if (deleteStored) {
    DeleteCopy(FileNameOf(*owned), report);
    Data().DeleteFoto(*owned);
  }
}

int TProjectFotos::DeleteFotosVan(TIDObject* element) {
  // Works on a list of its own, since each DeleteFoto erases from fotos_.
  std::vector<TFoto*> van = GetFotosVan(element);
  for (auto it = van.rbegin(); it != van.rend(); ++it)
    DeleteFoto(*it, true, false);
  return int(van.size());
}

int TProjectFotos::DeleteAllFotos() {
  load();
  int n = int(fotos_.size());
  while (!fotos_.empty())
    DeleteFoto(fotos_.back().get(), true, false);
  return n;
}

void TProjectFotos::RemoveAll(bool deleteStored) {
  // Empties both lists however the function ends, also on an exception. Without deleteStored, or
  // for a project never stored, this is all that happens.
  auto leeg = platform::OnExit([this] {
    fotos_.clear();
    problemen_.clear();
  });
  if (deleteStored && project_.GetID() != -1) {
    // No repair question while the project goes: every photo goes anyway.
    TProjectFotoHandlerKluis::load();
    // The rows go after the load, which supplies the file names for the deletes below.
    Data().DeleteFotosVanProject(project_);
    for (auto& f : fotos_)
      DeleteCopy(FileNameOf(*f), false);
    for (auto& f : problemen_)
      DeleteCopy(FileNameOf(*f), false);
    std::error_code ec;
    std::string folder = StripSlash(GetFolder());
    // is_empty answers false on an error, so a missing or unreadable folder is left alone, as is
    // one that still holds other files.
    if (!IsLink(folder) && fs::is_empty(folder, ec)) fs::remove(folder, ec);
  }
}
