// Bucket hashes over id lists: by id for the session's catalogue lists, and by
// the key of a norm (operation and building part) for the norms of one
// substrate. The buckets point at the list's items; they own nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "classes/IDObject.h"

class TBaseHash : public TObject {
  ZYL_CLASS(TBaseHash, TObject)
 public:
  TBaseHash() = default;
  ~TBaseHash() override;

  // The first item of the probe's bucket that equals the probe; nullptr when
  // none.
  virtual TIDObject* Find(const TIDObject* probe) const;
  virtual int32_t KeyOf(const TIDObject* obj) const = 0;
  virtual bool Equal(const TIDObject* a, const TIDObject* b) const = 0;

  // Puts every item of the list, in list order, into bucket KeyOf mod n.
  void Build(const TIdList& list, int bucketCount);
  bool IsBuilt() const { return built_; }
  // Marks the hash stale; the caller searches its list until the next Build.
  void Invalidate() { built_ = false; }
  int BucketCount() const { return static_cast<int>(buckets_.size()); }
  // The bucket of a key; nullptr when it holds nothing.
  const TIdList* Bucket(int32_t key) const;

 private:
  size_t BucketIndex(int32_t key) const;

  std::vector<std::unique_ptr<TIdList>> buckets_;
  bool built_ = false;
};

// Key and equality by id.
class THash : public TBaseHash {
  ZYL_CLASS(THash, TBaseHash)
 public:
  int32_t KeyOf(const TIDObject* obj) const override { return obj->GetID(); }
  bool Equal(const TIDObject* a, const TIDObject* b) const override {
    return a->GetID() == b->GetID();
  }
  // nullptr for a negative id.
  TIDObject* FindById(int id) const;
};

// Key: operation id × 1000 + building-part id × 7. Equal: the same operation
// and building part, and then the same article reference (both none with the
// same further key, or both of one class with one id).
class TNormHash : public TBaseHash {
  ZYL_CLASS(TNormHash, TBaseHash)
 public:
  int32_t KeyOf(const TIDObject* obj) const override;
  bool Equal(const TIDObject* a, const TIDObject* b) const override;
  static int32_t KeyOf(int bewerkingId, int bouwdeelId);
};
