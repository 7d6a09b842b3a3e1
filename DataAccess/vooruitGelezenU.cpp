// Rows read ahead, kept per parent until a loader takes them.
#include "DataAccess/vooruitGelezenU.h"

#include <cmath>

#include "All/zylBase.h"
#include "All/zylText.h"
#include "dbengine/dataset/dataSet.h"
#include "kluis/kluisError.h"

namespace {

// Used both for storing and for looking up, so case and surrounding blanks never make a column
// unfindable.
std::string Sleutelnaam(const std::string& naam) {
  return LowerCaseText(TrimText(naam));
}

}  // namespace

TGelezenKolommen::TGelezenKolommen(TDataSet& ds) {
  TFields& fields = ds.Fields();
  for (size_t i = 0; i < fields.Count(); ++i) {
    namen_.push_back(fields[i].FieldName());
    // When two columns share a name the first keeps its position; namen_ still lists both.
    posities_.try_emplace(Sleutelnaam(fields[i].FieldName()), i);
  }
}

size_t TGelezenKolommen::Positie(const std::string& kolom) const {
  auto it = posities_.find(Sleutelnaam(kolom));
  if (it == posities_.end()) throw EDatabaseError("Field '" + kolom + "' not found");
  return it->second;
}

// The conversions of TField's getters for the values a column holds.
int TGelezenRij::I(size_t positie) const {
  // A position outside the row throws std::out_of_range, here and in the other getters.
  const TFieldValue& v = waarden_.at(positie);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<int32_t>(*i);
  // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (const auto* d = std::get_if<double>(&v)) return static_cast<int32_t>(std::llround(*d));
  ZYL_ASSERT(IsNullValue(v), "tekstkolom als getal gelezen uit een vooruit gelezen rij");
  return 0;
}

bool TGelezenRij::B(size_t positie) const {
  const TFieldValue& v = waarden_.at(positie);
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<int64_t>(&v)) return *i != 0;
  if (const auto* d = std::get_if<double>(&v)) return *d != 0;
  ZYL_ASSERT(IsNullValue(v), "tekstkolom als waarheidswaarde gelezen uit een vooruit gelezen rij");
  return false;
}

double TGelezenRij::D(size_t positie) const {
  const TFieldValue& v = waarden_.at(positie);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  ZYL_ASSERT(IsNullValue(v), "tekstkolom als getal gelezen uit een vooruit gelezen rij");
  return 0;
}

std::string TGelezenRij::S(size_t positie) const {
  const TFieldValue& v = waarden_.at(positie);
  // Text comes first as the usual case; a real number matches none of these branches and ends at
  // the assertion.
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  ZYL_ASSERT(IsNullValue(v), "reeel getal als tekst gelezen uit een vooruit gelezen rij");
  return std::string();
}

void TGelezenTabel::Dek(const std::vector<int>& ouders) {
  // Call this before Voeg, which drops rows of parents not yet listed. Repeated ids do no harm.
  ouders_.insert(ouders.begin(), ouders.end());
}

void TGelezenTabel::Voeg(TDataSet& ds) {
  TFields& fields = ds.Fields();
  // The first row fixes the column positions for the whole table, so later rows must come from a
  // dataset with the same column order. An "id" column is required.
  if (kolommen_ == nullptr) {
    kolommen_ = std::make_shared<const TGelezenKolommen>(ds);
    ouderPositie_ = kolommen_->Positie(ouderKolom_);
    if (!soortKolom_.empty()) soortPositie_ = kolommen_->Positie(soortKolom_);
    idPositie_ = kolommen_->Positie("id");
  }
  const int ouder = fields[ouderPositie_].AsInteger();
  if (ouders_.count(ouder) == 0) return;
  std::vector<TFieldValue> waarden;
  waarden.reserve(fields.Count());
  // Blob contents are not kept: such a column reads as NULL, but holds its place so that positions
  // still match.
  for (size_t i = 0; i < fields.Count(); ++i)
    waarden.push_back(fields[i].IsBlob() ? TFieldValue() : fields[i].AsVariant());
  auto rij = std::make_unique<TGelezenRij>(kolommen_, std::move(waarden));
  // Without a kind column the kind is 0, the default that Dekt and Neem use.
  const int soort = soortKolom_.empty() ? 0 : rij->I(soortPositie_);
  const int id = rij->I(idPositie_);
  if (idsGezien_.insert(id).second) ids_.push_back(id);
  // The key holds the parent in the high 32 bits and the kind in the low ones: parent 5 and kind 2
  // give 21474836482.
  rijen_[Sleutel(ouder, soort)].push_back(std::move(rij));
}

bool TGelezenTabel::Dekt(int ouder, int soort) const {
  // Also true for a covered parent without rows, which tells a loader that there are none and no
  // statement is needed.
  return ouders_.count(ouder) > 0 && genomen_.count(Sleutel(ouder, soort)) == 0;
}

TGelezenRijen TGelezenTabel::Neem(int ouder, int soort) {
  ZYL_ASSERT(Dekt(ouder, soort), "rijen genomen van een ouder die niet vooruit gelezen is");
  const int64_t sleutel = Sleutel(ouder, soort);
  // Marked as taken even when there are no rows, so a second Neem for the same parent and kind
  // fails the assertion instead of answering an empty list.
  genomen_.insert(sleutel);
  TGelezenRijen rijen;
  if (auto it = rijen_.find(sleutel); it != rijen_.end()) {
    // Ownership of the rows passes to the caller; ids_ keeps their ids.
    rijen = std::move(it->second);
    rijen_.erase(it);
  }
  return rijen;
}
