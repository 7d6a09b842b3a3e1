// Bucket hashes: building, finding, and the norm key with its equality rules.
#include "classes/hash.h"

#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/normU.h"

// Spreads id objects over buckets by an integer key, so that a search compares only the objects in
// one bucket. Build must run before Find can give a result; Find takes a probe object, picks the
// bucket with KeyOf and decides with Equal. Objects that are Equal must therefore have the same
// key. TNormHash supplies both rules for norms.
TBaseHash::~TBaseHash() = default;

size_t TBaseHash::BucketIndex(int32_t key) const {
  // 64 bits, so that adding n can't overflow. With 5 buckets, key -7 gives -2, then 3. Needs at
  // least one bucket.
  const auto n = static_cast<int64_t>(buckets_.size());
  // A negative key still lands in a bucket.
  return static_cast<size_t>(((int64_t{key} % n) + n) % n);
}

void TBaseHash::Build(const TIdList& list, int bucketCount) {
  ZYL_ASSERT(bucketCount > 0, "hash zonder emmers");
  buckets_.clear();
  buckets_.resize(static_cast<size_t>(bucketCount));
  // Keys are taken now: an object whose key changes later stays in its old bucket until the next
  // Build.
  for (TIDObject* item : list) {
    std::unique_ptr<TIdList>& bucket = buckets_[BucketIndex(KeyOf(item))];
    if (!bucket) bucket = std::make_unique<TIdList>();
    bucket->Add(item);
  }
  built_ = true;
}

const TIdList* TBaseHash::Bucket(int32_t key) const {
  // Before Build there are no buckets and BucketIndex would divide by zero.
  if (buckets_.empty()) return nullptr;
  return buckets_[BucketIndex(key)].get();
}

TIDObject* TBaseHash::Find(const TIDObject* probe) const {
  const TIdList* bucket = Bucket(KeyOf(probe));
  if (bucket == nullptr) return nullptr;
  for (TIDObject* item : *bucket)
    if (Equal(item, probe)) return item;
  return nullptr;
}

TIDObject* THash::FindById(int id) const {
  if (id < 0) return nullptr;
  TIDObject probe(id, true);
  return Find(&probe);
}

int32_t TNormHash::KeyOf(int bewerkingId, int bouwdeelId) {
  // 32-bit arithmetic that wraps like the stored key did.
  const auto key =
      static_cast<uint32_t>(bewerkingId) * 1000u + static_cast<uint32_t>(bouwdeelId) * 7u;
  return static_cast<int32_t>(key);
}

namespace {

const TBaseNorm& AsNorm(const TIDObject* obj) {
  const auto* norm = dynamic_cast<const TBaseNorm*>(obj);
  ZYL_ASSERT(norm != nullptr, "normhash: geen norm");
  return *norm;
}

}  // namespace

int32_t TNormHash::KeyOf(const TIDObject* obj) const {
  const TBaseNorm& norm = AsNorm(obj);
  return KeyOf(IdOf(norm.GetBewerking()), IdOf(norm.GetBouwdeel()));
}

bool TNormHash::Equal(const TIDObject* a, const TIDObject* b) const {
  const TBaseNorm& x = AsNorm(a);
  const TBaseNorm& y = AsNorm(b);
  if (IdOf(x.GetBewerking()) != IdOf(y.GetBewerking())) return false;
  if (IdOf(x.GetBouwdeel()) != IdOf(y.GetBouwdeel())) return false;
  const TNamedIdObject* ax = x.GetArtikelSoort();
  const TNamedIdObject* ay = y.GetArtikelSoort();
  // The article kind is not in the key, so norms differing only in it share a bucket and are told
  // apart here. Without a kind on either side the extra key decides.
  if (ax == nullptr && ay == nullptr) return x.GetExtraSleutel() == y.GetExtraSleutel();
  if (ax == nullptr || ay == nullptr) return false;
  // The class is compared too, since kinds of different classes can have the same id.
  if (ax->ClassType() != ay->ClassType() || ax->GetID() != ay->GetID()) return false;
  ZYL_ASSERT(x.GetExtraSleutel() == y.GetExtraSleutel(),
             "normhash: gelijke normen met verschillende extra sleutel");
  return true;
}
