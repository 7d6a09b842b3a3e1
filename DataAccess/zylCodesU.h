// The session's code creators: readable codes for new customers ("K") and
// projects ("P") made of a letter, the date and a running number continued
// from the stored codes, and the stored invoice number of the invoice forms.
// Thread-safety: the main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "All/zylBase.h"
#include "All/zylDates.h"
#include "classes/IDObject.h"

class TZylSettingsRecord;

// Stored codes live in columns of 10 characters (klant.code, project.code,
// project.klCode); a longer code cannot be stored whole.
inline constexpr size_t kMaxCodeLengte = 10;

// What the code creators read from and write to the databases.
class TCodeStore {
 public:
  virtual ~TCodeStore() = default;
  // The highest number after the seventh character of the stored customer
  // codes (klant.code and project.klCode) that begin with the prefix; -1
  // when there is none. Codes whose tail is no number do not count.
  virtual int MaxKlantCodeNummer(const std::string& prefix) = 0;
  // The same over the stored project codes (project.code).
  virtual int MaxProjectCodeNummer(const std::string& prefix) = 0;
  // The single stored invoice number (table factuurNummer), and writing it.
  virtual int GetFactuurNummer() = 0;
  virtual void UpdateFactuurNummer(int nummer) = 0;
};

// The moment a code is made: the clock, or a fixed date in tests.
using TCodeClock = std::function<TDateTime()>;

class TBaseCodeCreater : public TObject {
  ZYL_CLASS(TBaseCodeCreater, TObject)
 public:
  TBaseCodeCreater(TClass serves, TCodeStore& store, TCodeClock clock);

  virtual std::string GetLetter() const = 0;
  virtual bool Serves(TClass cls) const { return cls == serves_; }
  // Letter and today as yymmdd: what is searched for and written.
  virtual std::string GetPrefix() const;
  virtual void Load() = 0;
  int GetCounter();
  // The next code. A code longer than a stored code column raises
  // EZylException instead of being cut.
  virtual std::string NewCode() = 0;
  virtual void Save() {}

  void EnsureLoaded();
  int Next();

 protected:
  std::string Today() const;
  // The next counter made into a code. The stored codes are asked again
  // first: a number stored meanwhile (another workstation) is passed, so a
  // code is never handed out twice.
  std::string NextFreeCode(const std::function<std::string(int)>& make,
                           const std::function<int()>& storedMax);

  TCodeStore& store_;
  TCodeClock clock_;
  bool loaded_ = false;
  int counter_ = 0;

 private:
  TClass serves_;
};

class TklantcodeCreater : public TBaseCodeCreater {
  ZYL_CLASS(TklantcodeCreater, TBaseCodeCreater)
 public:
  TklantcodeCreater(TCodeStore& store, TCodeClock clock);
  std::string GetLetter() const override { return "K"; }
  void Load() override;
  std::string NewCode() override;
};

class TBaseProjectCodeCreater : public TBaseCodeCreater {
  ZYL_CLASS(TBaseProjectCodeCreater, TBaseCodeCreater)
 public:
  // perJaar: whether the project-code setting asks for numbering per year.
  TBaseProjectCodeCreater(TCodeStore& store, TCodeClock clock, std::function<bool()> perJaar);
  std::string GetLetter() const override { return "P"; }
  void Load() override;

 protected:
  std::function<bool()> perJaar_;
};

// Numbering that restarts every year: "P" yymmdd and the year's counter.
class TProjectCodeYearCreater : public TBaseProjectCodeCreater {
  ZYL_CLASS(TProjectCodeYearCreater, TBaseProjectCodeCreater)
 public:
  using TBaseProjectCodeCreater::TBaseProjectCodeCreater;
  bool Serves(TClass cls) const override;
  // "P" and the year as yy.
  std::string GetPrefix() const override;
  std::string NewCode() override;
};

// Numbering per day. Past 99 the counter goes on with three digits: the
// 101st code of a day would otherwise repeat the first.
class TProjectCodeDayCreater : public TBaseProjectCodeCreater {
  ZYL_CLASS(TProjectCodeDayCreater, TBaseProjectCodeCreater)
 public:
  using TBaseProjectCodeCreater::TBaseProjectCodeCreater;
  bool Serves(TClass cls) const override;
  std::string NewCode() override;
};

class TFactuurCodeCreater : public TBaseCodeCreater {
  ZYL_CLASS(TFactuurCodeCreater, TBaseCodeCreater)
 public:
  TFactuurCodeCreater(TCodeStore& store, TCodeClock clock);
  std::string GetLetter() const override { return ""; }
  void Load() override;
  std::string NewCode() override;
  // Writes the counter as the stored invoice number when a code moved it
  // since it was read. A counter only read stays unwritten: writing it back
  // would undo a number issued or set meanwhile (and so give it twice).
  void Save() override;

 private:
  int loadedCounter_ = 0;
};

class TCodeHandler : public TObject {
  ZYL_CLASS(TCodeHandler, TObject)
 public:
  // The settings give the project-code setting at the moment of asking.
  TCodeHandler(TCodeStore& store, const TZylSettingsRecord& settings, TCodeClock clock = Now);

  // New creators, so that the counters are found anew.
  void ResetCreaters();
  TBaseCodeCreater* GetCreater(TClass cls) const;
  // Without a creator the code is empty and the assertion fails.
  void NewCode(TClass cls, std::string& code);
  void NewCodeFor(const TIDObject& object, std::string& code) { NewCode(object.ClassType(), code); }
  void GetPrefix(TClass cls, std::string& prefix) const;
  int GetCounter(TClass cls);
  void SaveFactuurCounter();
  // Where the counters are stored (the running invoice number too).
  TCodeStore& Store() const { return store_; }

 private:
  TCodeStore& store_;
  const TZylSettingsRecord& settings_;
  TCodeClock clock_;
  std::vector<std::unique_ptr<TBaseCodeCreater>> creaters_;
};

// The stored invoice number proposed to and stored by the invoice forms.
class TfactuurNummerCreater : public TIDObject {
  ZYL_CLASS(TfactuurNummerCreater, TIDObject)
 public:
  explicit TfactuurNummerCreater(TCodeStore& store);
  // Once: the stored number + 1.
  void load() override;
  // Stores the number.
  void update() override;
  int GetNummer();
  std::string GetNummerText();
  void SetNummer(int n) { nummer_ = n; }
  void SetInvoice(TObject* invoice) { invoice_ = invoice; }
  TObject* GetInvoice() const { return invoice_; }
  void Reset();

 private:
  TCodeStore& store_;
  TObject* invoice_ = nullptr;
  int nummer_ = 0;
};
