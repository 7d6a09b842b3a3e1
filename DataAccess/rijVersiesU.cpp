#include "DataAccess/rijVersiesU.h"

#include <algorithm>
#include <array>

#include "dbengine/dataset/dataSet.h"

namespace {

// Table and column names compare in any case (the mappers and the schema
// spell some differently); they are plain ASCII.
std::string Klein(std::string naam) {
  for (char& c : naam)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return naam;
}

// The rows several workstations store.
constexpr std::array<const char*, 6> kBewaakt = {"klant",   "personeel", "producent",
                                                 "artikel", "norm",      "project"};

// Columns that say when or by which version a row was written, or which
// program item a user copy stands for, not what it holds: another
// workstation writing them changes nothing the user made.
constexpr std::array<const char*, 4> kBoekhouding = {"id", "versie", "laatstgeopend", "progid"};

bool IsBoekhouding(const std::string& kolom) {
  return std::find(kBoekhouding.begin(), kBoekhouding.end(), kolom) != kBoekhouding.end();
}

// A project's totals, worked out from its calculation, bookings and extra
// work whenever they are read in full: a workstation that worked them out
// anew changed nothing anyone entered, and one that writes its older totals
// loses nothing (they are worked out again at the next read).
constexpr std::array<const char*, 6> kProjectTotalen = {
    "calcbedrink", "calcbedrverk", "verbrbedrink", "verbrbedrverk", "meerwerkink", "meerwerkverk"};

bool IsBerekend(const std::string& tabel, const std::string& kolom) {
  return tabel == "project" &&
         std::find(kProjectTotalen.begin(), kProjectTotalen.end(), kolom) != kProjectTotalen.end();
}

}  // namespace

bool TRijVersies::Bewaakt(const std::string& tabel) {
  const std::string naam = Klein(tabel);
  return std::find(kBewaakt.begin(), kBewaakt.end(), naam) != kBewaakt.end();
}

TRijVersies::TSleutel TRijVersies::Sleutel(int catalogue, const std::string& tabel, int id) {
  return {catalogue, Klein(tabel), id};
}

bool TRijVersies::TeBewaren(const TField& field) {
  return !field.IsBlob() && !IsBoekhouding(Klein(field.FieldName()));
}

void TRijVersies::Bewaar(const TSleutel& sleutel) {
  if (!terug_ || terug_->count(sleutel) > 0) return;
  const auto it = rijen_.find(sleutel);
  terug_->emplace(sleutel, it == rijen_.end() ? std::nullopt : std::optional<TRij>(it->second));
}

void TRijVersies::Gelezen(int catalogue, const std::string& tabel, int id, TDataSet& ds) {
  if (!Bewaakt(tabel) || id < 0) return;
  const TSleutel sleutel = Sleutel(catalogue, tabel, id);
  Bewaar(sleutel);
  TRij rij;
  TFields& fields = ds.Fields();
  for (size_t i = 0; i < fields.Count(); ++i)
    if (TeBewaren(fields[i])) rij.emplace(Klein(fields[i].FieldName()), fields[i].AsVariant());
  rijen_[sleutel] = std::move(rij);
}

void TRijVersies::Geschreven(int catalogue, const std::string& tabel, int id, TDataSet& ds,
                             const std::vector<std::string>& kolommen) {
  if (!Bewaakt(tabel) || id < 0) return;
  const TSleutel sleutel = Sleutel(catalogue, tabel, id);
  Bewaar(sleutel);
  TRij& rij = rijen_[sleutel];
  for (const std::string& kolom : kolommen)
    if (const TField* field = ds.FindField(kolom); field != nullptr && TeBewaren(*field))
      rij[Klein(kolom)] = field->AsVariant();
}

void TRijVersies::Vergeet(int catalogue, const std::string& tabel, int id) {
  const TSleutel sleutel = Sleutel(catalogue, tabel, id);
  Bewaar(sleutel);
  rijen_.erase(sleutel);
}

bool TRijVersies::IsGelezen(int catalogue, const std::string& tabel, int id) const {
  return rijen_.count(Sleutel(catalogue, tabel, id)) > 0;
}

const TFieldValue* TRijVersies::AlsGelezen(const TSleutel& sleutel,
                                           const std::string& kolom) const {
  const auto rij = rijen_.find(sleutel);
  if (rij == rijen_.end()) return nullptr;
  const auto waarde = rij->second.find(Klein(kolom));
  return waarde == rij->second.end() ? nullptr : &waarde->second;
}

std::vector<TEldersGewijzigdeKolom> TRijVersies::AndersOpgeslagen(
    int catalogue, const std::string& tabel, int id, TDataSet& ds,
    const std::vector<std::string>& kolommen) const {
  std::vector<TEldersGewijzigdeKolom> anders;
  if (!Bewaakt(tabel)) return anders;
  const TSleutel sleutel = Sleutel(catalogue, tabel, id);
  if (rijen_.count(sleutel) == 0) return anders;
  for (const std::string& kolom : kolommen) {
    const TField* field = ds.FindField(kolom);
    const TFieldValue* gelezen = AlsGelezen(sleutel, kolom);
    if (field == nullptr || gelezen == nullptr || !TeBewaren(*field) ||
        IsBerekend(std::get<1>(sleutel), Klein(kolom)))
      continue;
    if (field->AsVariant() != *gelezen) anders.push_back({field->FieldName(), field->AsString()});
  }
  return anders;
}

std::map<std::string, TFieldValue> TRijVersies::Opgeslagen(TDataSet& ds,
                                                           const std::vector<std::string>& kolommen) {
  std::map<std::string, TFieldValue> opgeslagen;
  for (const std::string& kolom : kolommen)
    if (const TField* field = ds.FindField(kolom); field != nullptr && TeBewaren(*field))
      opgeslagen.emplace(kolom, field->AsVariant());
  return opgeslagen;
}

void TRijVersies::ZelfdeGeschreven(TDataSet& ds, const std::map<std::string, TFieldValue>& opgeslagen,
                                   std::vector<TEldersGewijzigdeKolom>& anders) {
  std::erase_if(anders, [&](const TEldersGewijzigdeKolom& k) {
    const TField* field = ds.FindField(k.kolom);
    const auto was = opgeslagen.find(k.kolom);
    return field != nullptr && was != opgeslagen.end() && field->AsVariant() == was->second;
  });
}

void TRijVersies::Weiger(int catalogue, const std::string& tabel, int id, TDataSet& ds,
                         const std::map<std::string, TFieldValue>& opgeslagen,
                         const TRijControle& controle, std::vector<TEldersGewijzigdeKolom> anders) {
  const TSleutel sleutel = Sleutel(catalogue, tabel, id);
  {
    // Cancelled however the reading ends: nothing of the merge is stored.
    struct TAnnuleer {
      TDataSet& ds;
      ~TAnnuleer() {
        try {
          ds.Cancel();
        } catch (const std::exception&) {
          // A destructor reports nothing; the refusal below says what happened.
        }
      }
    } annuleer{ds};
    // A column this workstation did not change takes the other's value.
    for (const auto& [kolom, waarde] : opgeslagen) {
      TField& field = ds.FieldByName(kolom);
      const TFieldValue* gelezen = AlsGelezen(sleutel, kolom);
      if (gelezen != nullptr && field.AsVariant() == *gelezen) field.SetAsVariant(waarde);
    }
    if (controle.herlees) controle.herlees(ds);
  }
  // The stored row is what the object stands on now; a rollback of the
  // transaction around the store does not take that back.
  Gelezen(catalogue, tabel, id, ds);
  if (terug_) terug_->erase(sleutel);
  throw EEldersGewijzigd(controle.soort, controle.naam, std::move(anders));
}

void TRijVersies::BeginTransactie() {
  terug_.emplace();
}

void TRijVersies::EindeTransactie(bool gelukt) {
  if (!terug_) return;
  std::map<TSleutel, std::optional<TRij>> terug = std::move(*terug_);
  terug_.reset();
  if (gelukt) return;
  for (auto& [sleutel, rij] : terug) {
    if (rij)
      rijen_[sleutel] = std::move(*rij);
    else
      rijen_.erase(sleutel);
  }
}
