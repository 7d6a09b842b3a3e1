// The invoice numbers reserved by the programs on one data folder.
#include "DataAccess/gedeeldeFactuurNummersU.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "kluis/kluisBytes.h"
#include "platform/folderRights.h"
#include "platform/sharedLockFile.h"

namespace {

// Keeps this program's reserved invoice numbers in one slot of a shared file and reads the slots
// of the other running programs. SetMap comes first, as it decides the file; Schrijf opens it and
// locks a slot on first need, then rewrites that slot as a whole. VanAnderen borrows the open
// file, or opens it for the one call, and passes over its own slot and those nobody holds.
constexpr const char* kBestand = "factuurnummers.lck";
constexpr int kSlots = 256;
constexpr size_t kSlotGrootte = 65536;
// The lock bytes lie far behind the data: 256 slots of 65536 bytes end at 16777216, well below
// 2^32.
constexpr uint64_t kLevend = uint64_t{1} << 32;
constexpr size_t kKop = 4;
constexpr size_t kVast = 9;  // year, number, prefix length

constexpr const char* kNietTeOpenen =
    "De factuurnummers kunnen niet met de andere werkplekken worden gedeeld: het bestand %s "
    "kan niet worden geopend. Er wordt geen factuurnummer uitgegeven. Controleer of iedere "
    "werkplek in de map %s mag schrijven.";
constexpr const char* kOnleesbaar =
    "Het bestand %s kan niet worden gelezen. Er wordt geen factuurnummer uitgegeven.";
constexpr const char* kTeVeel =
    "Er zijn te veel factuurnummers gereserveerd die nog niet zijn opgeslagen. Sla de facturen "
    "op of start het programma opnieuw.";

void SchrijfU32(std::vector<uint8_t>& b, uint32_t v) {
  b.resize(b.size() + 4);
  kluis::PutU32(b.data(), b.size() - 4, v);
}

std::string MetSlash(std::string map) {
  if (!map.empty() && map.back() != '/') map += '/';
  return map;
}

}  // namespace

TGedeeldeFactuurNummers::TGedeeldeFactuurNummers() = default;

TGedeeldeFactuurNummers::~TGedeeldeFactuurNummers() = default;

void TGedeeldeFactuurNummers::SetMap(const std::string& map) {
  const std::string nieuw = MetSlash(map);
  // With the slash added, "/data" and "/data/" are the same folder, and the slot and its
  // reservations are kept.
  if (nieuw == map_) return;
  bestand_.reset();
  slot_ = -1;
  map_ = nieuw;
}

std::string TGedeeldeFactuurNummers::Bestand() const {
  return map_ + kBestand;
}

std::vector<TGedeeldFactuurNummer> TGedeeldeFactuurNummers::VanAnderen() {
  std::vector<TGedeeldFactuurNummer> nummers;
  std::unique_ptr<platform::SharedLockFile> eigenOpen;
  platform::SharedLockFile* bestand = bestand_.get();
  if (bestand == nullptr) {
    std::error_code fout;
    // Only a file that is surely absent means no reservations; if the check itself fails, the open
    // below decides.
    if (!std::filesystem::exists(Bestand(), fout) && !fout) return nummers;
    eigenOpen = std::make_unique<platform::SharedLockFile>(Bestand(), false);
    bestand = eigenOpen.get();
  }
  if (!bestand->IsOpen()) throw EZylException(Format(kNietTeOpenen, Bestand(), map_));
  std::vector<uint8_t> slot(kSlotGrootte);
  for (int k = 0; k < kSlots; ++k) {
    if (k == slot_ || !bestand->LockedElsewhere(kLevend + uint64_t(k))) continue;
    bestand->ReadAt(slot.data(), slot.size(), uint64_t(k) * kSlotGrootte);
    const uint32_t aantal = kluis::GetU32(slot.data(), 0);
    size_t at = kKop;
    for (uint32_t i = 0; i < aantal; ++i) {
      // The order matters: the length byte at + 8 may be read only once the nine fixed bytes are
      // known to fit. At 65530 they would end at 65539, past the slot, and that raises.
      if (at + kVast > slot.size() || at + kVast + slot[at + 8] > slot.size())
        throw EZylException(Format(kOnleesbaar, Bestand()));
      TGedeeldFactuurNummer n;
      n.jaar = kluis::GetI32(slot.data(), at);
      n.nummer = kluis::GetI32(slot.data(), at + 4);
      const size_t lengte = slot[at + 8];
      n.prefix.assign(reinterpret_cast<const char*>(&slot[at + kVast]), lengte);
      at += kVast + lengte;
      nummers.push_back(std::move(n));
    }
  }
  return nummers;
}

void TGedeeldeFactuurNummers::Schrijf(const std::vector<TGedeeldFactuurNummer>& eigen) {
  if (bestand_ == nullptr) {
    // Nothing reserved here yet, and nothing to tell the others.
    if (eigen.empty()) return;
    bestand_ = std::make_unique<platform::SharedLockFile>(
        Bestand(), true, platform::RightsIn(map_).file);
  }
  if (!bestand_->IsOpen()) throw EZylException(Format(kNietTeOpenen, Bestand(), map_));
  // Runs until the first free slot is locked; later calls keep that slot.
  for (int k = 0; slot_ < 0 && k < kSlots; ++k)
    if (bestand_->TryLock(kLevend + uint64_t(k))) slot_ = k;
  if (slot_ < 0) throw EZylException(Format(kNietTeOpenen, Bestand(), map_));
  std::vector<uint8_t> b;
  SchrijfU32(b, static_cast<uint32_t>(eigen.size()));
  for (const TGedeeldFactuurNummer& n : eigen) {
    SchrijfU32(b, static_cast<uint32_t>(n.jaar));
    SchrijfU32(b, static_cast<uint32_t>(n.nummer));
    // The length is stored in one byte, so at most 255 bytes of the prefix go in.
    const size_t lengte = std::min<size_t>(n.prefix.size(), 255);
    b.push_back(static_cast<uint8_t>(lengte));
    b.insert(b.end(), n.prefix.begin(), n.prefix.begin() + static_cast<ptrdiff_t>(lengte));
  }
  // A longer block would run into the next program's slot. With prefixes of 4 bytes an entry takes
  // 13, so 5040 reservations fit after the count.
  if (b.size() > kSlotGrootte) throw EZylException(kTeVeel);
  if (!bestand_->WriteAt(b.data(), b.size(), uint64_t(slot_) * kSlotGrootte))
    throw EZylException(Format(kNietTeOpenen, Bestand(), map_));
}
