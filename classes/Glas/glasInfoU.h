// The build-up of a glass pane and its code. A pane is one leaf (single
// glazing) or several leaves with a cavity between each two (double and triple
// glazing); a leaf is one plate or several plates laminated with foils.
//
// The glass code, with blanks ignored and letters in either case:
//   code   = leaf { "-" cavity "-" leaf }
//   leaf   = [ "|" ] plates [ "|" ] [ "." foils ] [ "FT" | "HS" | "*" ] [ "|" ]
//   plates = digits read one by one, a "1" taking the next digit with it
//            (44 is 4 and 4, 1010 is 10 and 10), or thicknesses separated by
//            "/" (3/3, or 25/ for one plate of 25)
//   cavity = thickness [ "Ar" | "Ne" | "Kr" ]   (no gas code: air)
// A leading "|" marks the outer coating, a "|" at the end (or just before the
// ".") the inner coating; "*" is the hardened mark FT. The check, the parser
// and the writer share this grammar: every code the check accepts is read,
// and written back as a code that reads to the same build-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "All/TypedLi.h"
#include "All/zylBase.h"
#include "classes/Glas/glasGlobalsU.h"
#include "classes/Glas/spouwVullingU.h"

class TGlasBlad;
class TRuitType;
class TSpouw;

// An element of a build-up; owned by the pane that holds the build-up.
class TRuitElement : public TObject {
  ZYL_CLASS(TRuitElement, TObject)
 public:
  TRuitElement() = default;
  explicit TRuitElement(TObject* owner) : owner_(owner) {}
  TRuitElement(const TRuitElement&) = delete;
  TRuitElement& operator=(const TRuitElement&) = delete;

  // The element's part of the glass code.
  virtual std::string GetCode() const;
  // Copies the other element with its parts.
  virtual void CopyFrom(const TRuitElement* other) { (void)other; }
  // Empties the element's parts.
  virtual void Clear() {}
  // The Dutch difference text (lines), empty when equal; answers whether
  // equal.
  virtual bool isEqual(const TRuitElement* other, std::string& verschillen) const;

  TObject* GetOwner() const { return owner_; }
  void SetOwner(TObject* owner) { owner_ = owner; }

 private:
  TObject* owner_ = nullptr;
};

class TGlasPlaat : public TRuitElement {
  ZYL_CLASS(TGlasPlaat, TRuitElement)
 public:
  TGlasPlaat() = default;
  TGlasPlaat(TGlasBlad* owner, uint8_t dikte);

  uint8_t GetDikte() const { return dikte_; }
  void SetDikte(uint8_t dikte) { dikte_ = dikte; }
  std::string GetCode() const override { return std::to_string(dikte_); }
  // The thickness; the other must be a plate.
  void Assign(const TGlasPlaat* other);
  bool isEqual(const TRuitElement* other, std::string& verschillen) const override;

 private:
  uint8_t dikte_ = 0;
};

ZYL_DECLARE_LISTS(TGlasPlaat)

class TGlasBlad : public TRuitElement {
  ZYL_CLASS(TGlasBlad, TRuitElement)
 public:
  // Uncoated, no foils, float glass, not hardened, one plate of 3 mm.
  TGlasBlad() : TGlasBlad(nullptr) {}
  explicit TGlasBlad(TRuitType* eigenaar);
  ~TGlasBlad() override;

  // The leaf code; see the grammar at the top.
  std::string GetCode() const override;
  // Reads a leaf code: the i-th thickness goes to plate i (existing plates
  // are overwritten in order, further ones appended, surplus ones kept).
  // Text the grammar refuses raises EZylException "Fout in glascode ...".
  void SetCode(std::string_view text);
  // Empties the plates, then SetCode.
  void SetCodeNieuw(std::string_view text);
  // 0 <= i <= count; i == count appends. The text is a whole number 0..255.
  void SetPlaatDikte(int i, std::string_view text);
  TGlasPlaat* AddPlaat(uint8_t dikte);
  // n >= 1 plates: new ones of the given thickness appended, surplus ones
  // removed from the end.
  void SetAantalPlaten(int n, uint8_t dikte);
  TGlasPlaat* GetPlaat(int i) const { return platen_.Get(i); }
  int GetAantalPlaten() const { return platen_.Count(); }
  int TotaleDikte() const;
  bool IsGelaagd() const { return platen_.Count() > 1; }
  // Glass type 2 or 4.
  bool IsFiguratief() const;

  uint8_t GetBuitenCoating() const { return buitencoating_; }
  void SetBuitenCoating(uint8_t coating) { buitencoating_ = coating; }
  uint8_t GetBinnenCoating() const { return binnencoating_; }
  void SetBinnenCoating(uint8_t coating) { binnencoating_ = coating; }
  int GetFolies() const { return folies_; }
  void SetFolies(int folies) { folies_ = folies; }
  uint8_t GetSoortGlas() const { return soortGlas_; }
  void SetSoortGlas(uint8_t type) { soortGlas_ = type; }
  uint8_t GetGlasSoort() const { return glassoort_; }
  void SetGlasSoort(uint8_t soort) { glassoort_ = soort; }

  // Foils, hardening and both coatings; the plates are emptied.
  void Assign(const TGlasBlad* other);
  // Assign, copies of the plates and the glass type.
  void CopyFrom(const TRuitElement* other) override;
  void Clear() override { platen_.Clear(); }
  bool isEqual(const TRuitElement* other, std::string& verschillen) const override;

 private:
  uint8_t buitencoating_ = CoatingOngecoat;
  uint8_t binnencoating_ = CoatingOngecoat;
  int32_t folies_ = 0;
  uint8_t soortGlas_ = GlasTypeFloat;
  // Not hardened until a code says so: the code writes the hardening.
  uint8_t glassoort_ = GlasSoortGeen;
  TGlasPlaatListO platen_;
};

ZYL_DECLARE_LISTS(TGlasBlad)

class TSpouw : public TRuitElement {
  ZYL_CLASS(TSpouw, TRuitElement)
 public:
  TSpouw() = default;
  explicit TSpouw(TObject* owner) : TRuitElement(owner) {}

  // Thickness, then the gas code: 15Ar, 12.
  std::string GetSpouwCode() const;
  std::string GetCode() const override { return GetSpouwCode(); }
  // Reads a cavity code; text the grammar refuses raises EZylException
  // "Fout in glascode ...".
  void SetSpouwCode(std::string_view text);
  uint8_t GetVulling() const { return vulling_; }
  void SetVulling(uint8_t vulling) { vulling_ = vulling; }
  int GetDikte() const { return dikte_; }
  void SetDikte(int dikte) { dikte_ = dikte; }
  std::string GetDikteTekst() const { return std::to_string(dikte_); }
  void CopyFrom(const TRuitElement* other) override;
  bool isEqual(const TRuitElement* other, std::string& verschillen) const override;

 private:
  uint8_t vulling_ = SpouwOnbekend;
  int32_t dikte_ = 0;
};

// A leaf behind a cavity: every leaf after the first.
class TGlasBladMetSpouw : public TGlasBlad {
  ZYL_CLASS(TGlasBladMetSpouw, TGlasBlad)
 public:
  TGlasBladMetSpouw() : TGlasBladMetSpouw(nullptr) {}
  explicit TGlasBladMetSpouw(TRuitType* eigenaar);
  ~TGlasBladMetSpouw() override;

  TSpouw* GetSpouw() const { return spouw_.get(); }
  // "-" + the cavity code + "-" + the leaf code.
  std::string GetCode() const override;
  void CopyFrom(const TRuitElement* other) override;
  // The cavity's differences, then the leaf's.
  bool isEqual(const TRuitElement* other, std::string& verschillen) const override;

 private:
  std::unique_ptr<TSpouw> spouw_;
};

class TRuitType : public TRuitElement {
  ZYL_CLASS(TRuitType, TRuitElement)
 public:
  // One leaf.
  TRuitType() : TRuitType(nullptr) {}
  explicit TRuitType(TObject* owner);
  ~TRuitType() override;

  // Reads a glass code; a code the check refuses raises EZylException
  // "Fout in glascode %s. Foutmelding: %s" and the build-up keeps what it had.
  void SetCode(std::string_view text);
  // The codes of the leaves concatenated: 4, 4-15Ar-4.
  std::string GetCode() const override;

  TGlasBlad* GetBlad(int i) const { return bladen_.Get(i); }
  int AantalBladen() const { return bladen_.Count(); }
  bool IsEnkelGlas() const { return bladen_.Count() < 2; }
  bool IsGelaagd() const;
  // The hardening of the first leaf that has one; none when no leaf has.
  uint8_t GetGlasSoort() const;
  // Some leaf is of a figured glass type.
  bool IsFiguratief() const;
  // The plates of every leaf, without the cavities.
  int TotaleDikte() const;
  // n >= 1 leaves: added with AddBlad, removed from the end.
  void SetAantalBladen(int n);
  // A first leaf for an empty build-up, else a leaf with a cavity.
  TGlasBlad* AddBlad();
  void VerwijderLaatsteBlad();
  // The cavity behind leaf i; none for the last leaf and beyond.
  TSpouw* GetSpouw(int i) const;
  // Splits a code of three parts at "-" (empty parts dropped): the code
  // becomes part 1 + "-" + part 3 and the cavity part 2; any other code stays
  // and the cavity is empty.
  static void SplitsSpouw(std::string& code, std::string& spouw);
  void Clear() override { bladen_.Clear(); }
  void CopyFrom(const TRuitElement* other) override;
  bool isEqual(const TRuitElement* other, std::string& verschillen) const override;

 private:
  TGlasBladListO bladen_;
};

// The code check: the empty text when the code is a glass code, else the
// first fault's message.
bool CheckGlasCode(std::string_view code, std::string& message);
bool CheckGlasBladCode(std::string_view code, std::string& message);
bool CheckSpouwCode(std::string_view code, std::string& message);
