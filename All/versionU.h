// Dotted version numbers: the program's four-part file version, the one-part
// version of a stored project, their parsing, comparison and counting up.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "All/Intlist.h"
#include "All/zylBase.h"

// Bad version texts and comparisons of versions of different lengths.
class EVersion : public Exception {
  using Exception::Exception;
};

// Invariant: after construction and after a successful SetAsText or Assign the
// number of parts equals PartCount() and no part is negative.
class TVersion : public TObject {
  ZYL_CLASS(TVersion, TObject)
 public:
  // One part, 0.
  TVersion() : TVersion(1) {}
  // A new version whose first part is x rounded to an integer (halves to even).
  static std::unique_ptr<TVersion> CreateWithNumber(double x);

  // The first n parts (all for n <= 0) joined with "."; empty without parts.
  std::string AsText(int n = 0) const;
  // An empty message on success. Bad characters and an empty text answer a
  // message and leave the version unchanged; a wrong number of parts raises
  // EVersion.
  void ParseText(std::string_view text, std::string& message);
  // ParseText; its message is raised as EVersion.
  virtual void SetAsText(std::string_view text);

  bool SameAs(const TVersion& other) const;
  // Raises EVersion when the part counts differ.
  bool IsOlderThan(const TVersion& other) const;
  // False (no exception) when the part counts differ.
  bool IsNewerThan(const TVersion& other) const;
  void CheckSameLength(const TVersion& other) const;

  // source must be a TVersion (programming error otherwise).
  virtual void Assign(const TObject* source);

  void SetPartCount(int n);
  int PartCount() const { return partCount_; }
  const TIntList& Parts() const { return parts_; }

 protected:
  explicit TVersion(int partCount);
  TIntList& MutableParts() { return parts_; }
  // The first part := x rounded to an integer (halves to even).
  void SetFirstPart(double x);
  static std::unique_ptr<TVersion> CountedUp(const TVersion& version);

 private:
  TIntList parts_;
  int partCount_ = 1;
};

// The four-part version of a program file (major.minor.release.build).
class TfileVersion : public TVersion {
  ZYL_CLASS(TfileVersion, TVersion)
 public:
  TfileVersion() : TVersion(4) {}

  // The FileVersion of the file's version information; a file without one
  // raises EVersion "De versie mag niet leeg zijn".
  void ReadFromFile(const std::string& fileName);
  int Part(int index) const;
  void SetPart(int index, uint8_t value);
  void Assign(const TObject* source) override;

  static std::unique_ptr<TfileVersion> NewFileVersion(std::string_view text);
  // The version counted up by one in its last part, carrying at 255: 1.2.3.255
  // gives 1.2.4.0. Nullptr when every part is 255. The answer has the class of
  // the version given.
  static std::unique_ptr<TVersion> NextVersion(const TVersion& version);
};

// The one-part format version of a stored project.
class TprojectVersion : public TVersion {
  ZYL_CLASS(TprojectVersion, TVersion)
 public:
  TprojectVersion() : TVersion(1) {}
  static std::unique_ptr<TprojectVersion> CreateWithNumber(double x);
  void Assign(const TObject* source) override;
};
