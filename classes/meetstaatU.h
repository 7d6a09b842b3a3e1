// The measurement statement of a concrete building part: one dimension object
// per dimension its building part needs (height, width, counts ...), holding
// the user's measurements.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classes/eenheidU.h"
#include "classes/prjComp.h"

class TconcrBouwdeel;

// A statement owns its dimensions and tells its building part (and through it
// the line) of every change of their values or of the set of dimensions.
class TMeetstaat : public TPrjComp, public TAfmetingEigenaar {
  ZYL_CLASS(TMeetstaat, TPrjComp)
 public:
  TMeetstaat() = default;

  // Values are × 10000; a missing dimension answers 0 unless said otherwise.
  virtual int64_t GetLengte() const = 0;
  virtual int64_t GetBreedte() const = 0;
  virtual void SetHoogte(int64_t value) = 0;
  virtual int64_t GetHoogte() const = 0;
  virtual void SetBreedte(int64_t value) = 0;
  virtual TAfmeting* GetAfmeting(int i) const = 0;
  virtual int AfmetingCount() const = 0;
  virtual int GetHoogteAantal() const = 0;
  virtual void SetHoogteAantal(int n) = 0;
  virtual int GetBreedteAantal() const = 0;
  virtual void SetExtraLengte(int64_t value) = 0;
  virtual void SetBreedteAantal(int n) = 0;
  virtual int64_t GetExtraLengte() const = 0;
  virtual int64_t GetOntwikkeldeMaat() const = 0;
  virtual void SetOntwikkeldeMaat(int64_t value) = 0;
  // 1 without a count.
  virtual int GetAantal() const = 0;
  virtual void SetAantal(int n) = 0;
  // 1 without one.
  virtual int GetExtraLengteAantal() const = 0;
  virtual std::string ExtraLengteAantalAsString() const = 0;
  virtual void SetExtraLengteAantal(int n) = 0;
  // The first dimension of the class or a descendant; nullptr when none.
  virtual TAfmeting* FindAfmeting(TClass cls) const = 0;
  virtual void ClearAfmetingen() = 0;
  virtual void AddAfmeting(TAfmeting* afmeting) = 0;

  // Every dimension's flag, then its own.
  void SetNeedsSaving(bool flag) override;
  // Whether a dimension needs saving; the statement's own flag does not count.
  bool NeedsSaving() const override;
  void SetNeedsSavingDeep() override;
  bool IsEmpty() const override { return false; }

  void AfmetingGewijzigd(TAfmeting& afmeting) override;

 protected:
  // Tells the owning building part that the measurements changed.
  void MeetstaatGewijzigd();
};

class TConcrMeetStaat : public TMeetstaat {
  ZYL_CLASS(TConcrMeetStaat, TMeetstaat)
 public:
  TConcrMeetStaat() = default;

  int64_t GetLengte() const override;
  int64_t GetBreedte() const override;
  void SetHoogte(int64_t value) override;
  int64_t GetHoogte() const override;
  void SetBreedte(int64_t value) override;
  TAfmeting* GetAfmeting(int i) const override { return afmetingen_.Get(i); }
  int AfmetingCount() const override { return afmetingen_.Count(); }
  int GetHoogteAantal() const override;
  void SetHoogteAantal(int n) override;
  int GetBreedteAantal() const override;
  void SetExtraLengte(int64_t value) override;
  void SetBreedteAantal(int n) override;
  int64_t GetExtraLengte() const override;
  int64_t GetOntwikkeldeMaat() const override;
  void SetOntwikkeldeMaat(int64_t value) override;
  int GetAantal() const override;
  void SetAantal(int n) override;
  int GetExtraLengteAantal() const override;
  std::string ExtraLengteAantalAsString() const override;
  void SetExtraLengteAantal(int n) override;
  TAfmeting* FindAfmeting(TClass cls) const override;
  void ClearAfmetingen() override;
  // The statement becomes the dimension's owner.
  void AddAfmeting(TAfmeting* afmeting) override;

  // Only checks that the other is a statement too.
  void Assign(const TIDObject* other) override;
  // A clone of each of the other's dimensions, marked as needing saving.
  void AssignDynamic(const TIDObject* other) override;

 private:
  int64_t DecimaleWaarde(TClass cls) const;
  // The count of the dimension; `zonder` when the statement lacks it.
  int GeheleWaarde(TClass cls, int zonder) const;
  // Sets a decimal dimension that must be there, marking the statement on a
  // change; raises the message when it is missing.
  void SetDecimaal(TClass cls, int64_t value, const char* missing);
  void SetGeheel(TClass cls, int n, const char* missing);

  TAfmetingListO afmetingen_;
};

// A new statement owned by the concrete building part; the caller owns it.
std::unique_ptr<TConcrMeetStaat> CreateMeetstaat(TconcrBouwdeel* bouwdeel);
bool HasAfmeting(const TMeetstaat& meetstaat, TClass cls);
// The count as decimal text; empty when the statement has no such dimension.
std::string AantalAsString(const TMeetstaat& meetstaat);
std::string BreedteAantalAsString(const TMeetstaat& meetstaat);
std::string HoogteAantalAsString(const TMeetstaat& meetstaat);
