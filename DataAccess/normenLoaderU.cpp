/*
 * Translates norms to and from fixed-size binary records and builds norm objects from them.
 * UnpackNormen cuts a BLOB into records and UnpackNorm decodes each one; ReadNormRecord then turns
 * the ids in a record into objects of the session's catalogue. PackNorm writes the same layout, so
 * its offsets and those of UnpackNorm must change together.
 */
#include "DataAccess/normenLoaderU.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "All/zylFormat.h"
#include "classes/ports/baseSessionUIu.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/normU.h"

namespace {

// Lowest byte first, whatever the machine's byte order: 258 is stored as 02 01 00 00. The caller
// must have sized the string to hold at + 4 bytes.
void PutU32(std::string& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Starts at the highest byte and shifts down to the lowest. The cast to uint8_t keeps a byte of
// 0x80 or more from being sign-extended over the others.
uint32_t GetU32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}

int32_t GetI32(const char* p) {
  return static_cast<int32_t>(GetU32(p));
}

// Minutes and amounts are kept × 10000 in memory, to the nearest unit.
int64_t ToFixed(float value) {
  // Rounding matters because a float is often just below its decimal value: 0.29 gives 2899.9999,
  // which truncation would make 2899 instead of 2900.
  return std::llround(static_cast<double>(value) * 10000.0);
}

std::string NaamVan(const TNamedIdObject* object) {
  return object != nullptr ? object->GetName() : std::string();
}

}  // namespace

std::string PackNorm(const TPackedNorm& n) {
  std::string out(kPackedNormSize, '\0');
  PutU32(out, 0, static_cast<uint32_t>(n.id));
  PutU32(out, 4, static_cast<uint32_t>(n.bouwdeel));
  PutU32(out, 8, static_cast<uint32_t>(n.formule));
  PutU32(out, 12, static_cast<uint32_t>(n.bewerking));
  PutU32(out, 16, static_cast<uint32_t>(n.soort));
  PutU32(out, 20, static_cast<uint32_t>(n.artikelSoort));
  PutU32(out, 24, std::bit_cast<uint32_t>(n.tijd));
  // The flag takes a single byte, so the fields after it start at 29 and 33, unaligned; they have
  // to be read and written byte by byte.
  out[28] = n.zichtbaar ? 1 : 0;
  PutU32(out, 29, std::bit_cast<uint32_t>(n.verbruik));
  PutU32(out, 33, static_cast<uint32_t>(n.eenheid));
  return out;
}

TPackedNorm UnpackNorm(const char* r) {
  TPackedNorm n;
  n.id = GetI32(r);
  n.bouwdeel = GetI32(r + 4);
  n.formule = GetI32(r + 8);
  n.bewerking = GetI32(r + 12);
  n.soort = GetI32(r + 16);
  n.artikelSoort = GetI32(r + 20);
  n.tijd = std::bit_cast<float>(GetU32(r + 24));
  n.zichtbaar = r[28] != 0;
  n.verbruik = std::bit_cast<float>(GetU32(r + 29));
  n.eenheid = GetI32(r + 33);
  return n;
}

std::vector<TPackedNorm> UnpackNormen(std::string_view bytes) {
  // A partial last record would make UnpackNorm read past the end of the bytes. Empty input passes
  // and gives an empty list.
  ZYL_ASSERT(bytes.size() % kPackedNormSize == 0,
             Format("normblob van %d bytes is geen veelvoud van %d", static_cast<int>(bytes.size()),
                    static_cast<int>(kPackedNormSize)));
  std::vector<TPackedNorm> out;
  out.reserve(bytes.size() / kPackedNormSize);
  for (size_t at = 0; at < bytes.size(); at += kPackedNormSize)
    out.push_back(UnpackNorm(bytes.data() + at));
  return out;
}

// Null only when the operation is unknown, so callers must check for it. An unknown kind falls
// back to TProgNorm, and other ids that are not found still give a norm.
std::unique_ptr<TProgNorm> ReadNormRecord(const TPackedNorm& r, TZylSessionCatalogus& catalogus) {
  TBewerking* bewerking = catalogus.GetBewerkingById(r.bewerking);
  if (bewerking == nullptr) {
    ShowPlainMessage(
        Format("Kan bewerking met id: %d niet vinden bij het laden van de normen. "
               "BouwdeelID: %d, SoortArtikelID: %d ",
               r.bewerking, r.bouwdeel, r.artikelSoort));
    return nullptr;
  }
  TClass cls = NormClassVanCode(r.soort);
  if (cls == nullptr) {
    DebugMessageFmt("Ongeldig prognormtype met classid: %d ", r.soort);
    cls = TProgNorm::StaticClass();
  }
  std::unique_ptr<TProgNorm> norm(static_cast<TProgNorm*>(NewIdObject(cls, r.id, true)));
  norm->SetTijd(ToFixed(r.tijd));
  norm->SetBewerking(bewerking);
  norm->SetVisible(r.zichtbaar);
  norm->SetBouwdeel(catalogus.GetBouwdeelById(r.bouwdeel));
  TFormule* formule = catalogus.GetFormuleById(r.formule);
  if (formule == nullptr) {
    DebugMessageFmt("Kan formule met ID: %d nietvinden van norm met ID: %d", r.formule, r.id);
    // Without its formula the norm is returned early, with time, operation, visibility and
    // building part set but no unit, consumption or article kind.
    norm->SetNeedsSaving(false);
    return norm;
  }
  norm->SetFormule(formule);
  norm->SetVerbruikEenheid(r.eenheid >= 0 ? catalogus.GetEenheidById(r.eenheid) : nullptr);
  norm->SetVerbruik(ToFixed(r.verbruik));
  if (r.artikelSoort != -1) {
    TNamedIdObject* soort = nullptr;
    // One field holds two kinds of id: from the key upwards it is a main article group, so key + 7
    // looks up main group 7; below it, an article group. -1 means none.
    if (r.artikelSoort >= kHoofdArtikelGroepSleutel)
      soort = catalogus.GetHoofdArtikelGroepById(r.artikelSoort - kHoofdArtikelGroepSleutel);
    else
      soort = catalogus.GetArtikelGroepById(r.artikelSoort);
    if (soort == nullptr)
      DebugMessageFmt(
          "Kan soort artikel met ID: %d niet vinden bij norm ID: %d. Bew: %s, "
          "Bouwdeel: %s",
          r.artikelSoort, r.id, bewerking->GetName(), NaamVan(norm->GetBouwdeel()));
    norm->SetArtikelSoort(soort);
  }
  // Comes after the setters, so a norm just read does not count as changed.
  norm->SetNeedsSaving(false);
  return norm;
}
