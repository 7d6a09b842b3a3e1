#include "DataAccess/projectSlotU.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "All/errorCauseU.h"
#include "classes/projectU.h"
#include "platform/folderRights.h"
#include "platform/osInfo.h"
#include "platform/sharedLockFile.h"

namespace {

constexpr uint64_t kStempelOffset = 0;
constexpr uint64_t kPidOffset = 8;
constexpr uint64_t kHouderOffset = 12;
constexpr size_t kHouderLengte = 64;
constexpr uint64_t kBewerkSlot = uint64_t{1} << 32;
constexpr uint64_t kStempelSlot = kBewerkSlot + 1;

constexpr const char* kSlotenMap = "projectsloten";

uint64_t LeesU64(const uint8_t* b) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i)
    v = (v << 8) | b[i];
  return v;
}

void SchrijfU64(uint8_t* b, uint64_t v) {
  for (int i = 0; i < 8; ++i)
    b[i] = static_cast<uint8_t>(v >> (8 * i));
}

void SchrijfU32(uint8_t* b, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Why a lock file cannot be had, and what to do, for the read-only window.
std::string NietTeHebbenMelding(const std::string& bestand, const std::string& map, int fout) {
  std::string waarom;
  bool weghalen = false;
  switch (fout) {
    case EACCES:
    case EPERM:
      waarom = "u hebt geen rechten om het te openen";
      break;
    case ELOOP:
      waarom = "het is een koppeling naar een ander bestand";
      weghalen = true;
      break;
    case EISDIR:
      waarom = "het is een map";
      weghalen = true;
      break;
    case ENOTDIR:
      waarom = map + " is een bestand in plaats van een map";
      weghalen = true;
      break;
    case EROFS:
      waarom = "de schijf is alleen-lezen";
      break;
    case ENOSPC:
      waarom = "de schijf is vol";
      break;
    case EINVAL:
      waarom = "het is geen gewoon bestand";
      weghalen = true;
      break;
    default:
      waarom = "foutcode " + std::to_string(fout);
  }
  std::string tekst =
      "Dit project kan niet voor bewerken worden vastgezet: Palentor kan het "
      "slotbestand " +
      bestand + " niet openen (" + waarom +
      "). Zonder dat slot zouden twee plekken het project tegelijk kunnen "
      "bewerken; u kunt het daarom alleen bekijken. ";
  tekst += weghalen ? "Verwijder " + (fout == ENOTDIR ? map : bestand) +
                          " (Palentor maakt het opnieuw aan), geef iedereen"
                    : std::string("Geef iedereen");
  return tekst + " die met deze gegevens werkt lees- en schrijfrechten op de map " + map +
         " en de bestanden daarin (vraag dat zo nodig aan uw systeembeheerder) en open het "
         "project daarna opnieuw.";
}

}  // namespace

std::string GeenSchrijfrechtenMelding(const std::string& folder) {
  std::string map = folder;
  while (map.size() > 1 && map.back() == '/')
    map.pop_back();
  const std::string niet = platform::FirstNotWritable(map);
  if (niet.empty()) return niet;
  return "Op deze werkplek kan Palentor de gegevens niet opslaan: " + NoWriteRightsClause(niet) +
         ". Tot dan opent Palentor de projecten alleen om te bekijken.";
}

TProjectSloten::TProjectSloten(std::string folder) : folder_(WithSlash(std::move(folder))) {}

TProjectSloten::~TProjectSloten() = default;

std::string TProjectSloten::Bestand(int projectId) const {
  return Map() + "/" + std::to_string(projectId) + ".lck";
}

std::string TProjectSloten::Map() const {
  return folder_ + kSlotenMap;
}

unsigned TProjectSloten::MaakMap() {
  // The folder and its files take the data folder's rights
  // (platform/folderRights.h): whoever may write the data may open every
  // lock file, whatever umask the one who made it had.
  const platform::FolderRights rechten = platform::RightsIn(folder_);
  const std::string map = Map();
  std::error_code fout;
  struct stat st {};
  if (::lstat(map.c_str(), &st) != 0) {
    platform::MakeFolders(map, fout);  // a failure shows as the lock file's
  } else if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
             (st.st_mode & rechten.folder) != rechten.folder) {
    // Made narrower by an older version of the program: widened where it
    // is this user's.
    (void)::chmod(map.c_str(), (st.st_mode & 07777) | rechten.folder);
  }
  return rechten.file;
}

std::unique_ptr<platform::SharedLockFile> TProjectSloten::Open(int projectId, bool create) {
  if (create)
    return std::make_unique<platform::SharedLockFile>(Bestand(projectId), true, MaakMap());
  auto bestand = std::make_unique<platform::SharedLockFile>(Bestand(projectId), false);
  // A file this user may only read still tells the stamp and the holder.
  if (!bestand->IsOpen() && bestand->Error() != ENOENT)
    bestand = std::make_unique<platform::SharedLockFile>(Bestand(projectId),
                                                         platform::SharedLockFile::ReadOnly{});
  return bestand;
}

bool TProjectSloten::Neem(int projectId, std::string& houder) {
  houder.clear();
  onbereikbaar_.clear();
  if (auto it = gehouden_.find(projectId); it != gehouden_.end()) {
    ++it->second.aantal;
    return true;
  }
  // A workstation that cannot write the data would keep the others out of a
  // project it cannot save: it takes no lock and opens the project to look.
  onbereikbaar_ = GeenSchrijfrechtenMelding(folder_);
  if (!onbereikbaar_.empty()) return false;
  std::unique_ptr<platform::SharedLockFile> bestand = Open(projectId, true);
  if (!bestand->IsOpen()) {
    // A lock that cannot be had keeps nobody else out: never taken as held.
    onbereikbaar_ = NietTeHebbenMelding(Bestand(projectId), Map(), bestand->Error());
    return false;
  }
  if (!bestand->TryLock(kBewerkSlot)) {
    EldersBewerkt(projectId, houder);
    return false;
  }
  // Who holds it, for the others' message.
  std::array<uint8_t, 4 + kHouderLengte> wie{};
  SchrijfU32(wie.data(), static_cast<uint32_t>(::getpid()));
  const std::string naam = platform::ComputerName();
  std::memcpy(wie.data() + 4, naam.data(), std::min(naam.size(), kHouderLengte - 1));
  bestand->WriteAt(wie.data(), wie.size(), kPidOffset);
  gehouden_[projectId] = {std::move(bestand), 1};
  return true;
}

void TProjectSloten::LaatLos(int projectId) {
  auto it = gehouden_.find(projectId);
  if (it == gehouden_.end() || --it->second.aantal > 0) return;
  // Closing the file lets go of its lock.
  gehouden_.erase(it);
}

bool TProjectSloten::EldersBewerkt(int projectId, std::string& houder) {
  houder.clear();
  if (HoudtZelf(projectId)) return false;
  std::unique_ptr<platform::SharedLockFile> bestand = Open(projectId, false);
  if (!bestand->LockedElsewhere(kBewerkSlot)) return false;
  std::array<char, kHouderLengte> naam{};
  bestand->ReadAt(naam.data(), naam.size(), kHouderOffset);
  naam.back() = '\0';
  houder = naam.data();
  return true;
}

uint64_t TProjectSloten::Stempel(int projectId) {
  std::unique_ptr<platform::SharedLockFile> bestand = Open(projectId, false);
  if (!bestand->IsOpen()) return 0;
  uint8_t b[8];
  bestand->ReadAt(b, sizeof b, kStempelOffset);
  return LeesU64(b);
}

void TProjectSloten::Gelezen(int projectId) {
  if (projectId >= 0) gelezen_[projectId] = Stempel(projectId);
}

void TProjectSloten::GelezenAlsNieuw(int projectId) {
  if (gelezen_.count(projectId) == 0) Gelezen(projectId);
}

void TProjectSloten::Opgeslagen(int projectId) {
  if (projectId < 0) return;
  std::unique_ptr<platform::SharedLockFile> bestand = Open(projectId, true);
  if (!bestand->IsOpen()) return;
  // Read and written under a lock of its own, so that two saves at once
  // both move it on.
  bestand->Lock(kStempelSlot);
  uint8_t b[8];
  bestand->ReadAt(b, sizeof b, kStempelOffset);
  const uint64_t was = LeesU64(b);
  SchrijfU64(b, was + 1);
  bestand->WriteAt(b, sizeof b, kStempelOffset);
  bestand->Unlock(kStempelSlot);
  const auto it = gelezen_.find(projectId);
  if (it == gelezen_.end() || it->second == was) gelezen_[projectId] = was + 1;
}

bool TProjectSloten::Verouderd(int projectId) {
  const auto it = gelezen_.find(projectId);
  return it != gelezen_.end() && Stempel(projectId) != it->second;
}

std::string EldersBewerktMelding(const std::string& houder) {
  std::string tekst = "Dit project wordt op een andere plek bewerkt";
  if (!houder.empty()) tekst += " (computer: " + houder + ")";
  return tekst + ". U kunt het alleen bekijken.";
}

// ---- TProjectBewerking ----

TProjectBewerking::TProjectBewerking(TProjectSloten* sloten, TProject& project,
                                     const TBewerkOpties& opties)
    : sloten_(sloten), projectId_(project.GetID()) {
  if (!project.OnleesbareVelden().empty()) {
    onleesbaar_ = project.OnleesbareVelden().front();
    return;
  }
  if (sloten_ == nullptr || projectId_ < 0) return;
  // A window of this process edits the project already: its objects are in
  // use, and no other workstation stored its calculation meanwhile.
  const bool inGebruik = sloten_->HoudtZelf(projectId_);
  if (opties.bewerken) {
    std::string houder;
    genomen_ = sloten_->Neem(projectId_, houder);
    onbereikbaar_ = sloten_->Onbereikbaar();
    if (!genomen_ && onbereikbaar_.empty()) houder_ = houder;
  }
  // What another workstation stored since this one read it is read again,
  // for editing as for looking.
  if (opties.herlees && !inGebruik && !project.NeedsSaving() && sloten_->Verouderd(projectId_))
    project.CloseProject(false);
}

TProjectBewerking::~TProjectBewerking() {
  if (genomen_) sloten_->LaatLos(projectId_);
}

std::string TProjectBewerking::Melding() const {
  if (!onleesbaar_.empty()) return onleesbaar_ + ". U kunt het project alleen bekijken.";
  if (!onbereikbaar_.empty()) return onbereikbaar_;
  return houder_ ? EldersBewerktMelding(*houder_) : std::string();
}
