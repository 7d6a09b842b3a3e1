// The engine's data types (one code per value type, shared by field descriptors,
// expression tokens and SQL results), their subtypes and storage sizes, and the
// two descriptor images a table is defined by: the 768-byte field descriptor
// and the 120-byte index descriptor, used unchanged in memory.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kluis/kluisBytes.h"

// Physical type codes (descriptor byte 84, token DataType).
enum TKluisDataType : uint8_t {
  kdtNone = 0,        // untyped (the NULL literal); invalid in a stored table
  kdtString = 1,      // CHAR, VARCHAR: zero-terminated UTF-8, declared size in bytes
  kdtDate = 2,        // 32-bit day number, day 1 = 0001-01-01
  kdtBlob = 3,        // first block number + BLOB stamp
  kdtBoolean = 4,     // 16-bit 0 or 1
  kdtSmallInt = 5,    // 16-bit signed
  kdtInteger = 6,     // 32-bit signed (AUTOINC with subtype 29)
  kdtFloat = 7,       // IEEE double (MONEY with subtype 21)
  kdtBcd = 8,         // 34-byte BCD value
  kdtBytes = 9,       // raw bytes of the declared size
  kdtTime = 10,       // 32-bit milliseconds since midnight
  kdtTimeStamp = 11,  // double: day number * 86,400,000 + milliseconds
  kdtWord = 12,       // 16-bit unsigned
  kdtInt32 = 13,      // 32-bit value shown as an integer
  kdtTenBytes = 14,   // 10-byte value without a dataset field type
  kdtVarBytes = 15,   // raw bytes of the declared size
  kdtUnused16 = 16,   // not used in stored tables
  kdtUnused17 = 17,   // not used in stored tables
  kdtLargeInt = 18,   // 64-bit signed
};

// Subtype codes (descriptor byte 85, token SubType).
enum TKluisSubType : uint8_t {
  kstNone = 0,
  kstMoney = 21,          // of FLOAT
  kstMemo = 22,           // of BLOB: text
  kstBinary = 23,         // of BLOB
  kstFormattedMemo = 24,  // of BLOB
  kstBlob25 = 25,         // of BLOB, shown as a plain BLOB
  kstGraphic = 26,        // of BLOB
  kstBlob27 = 27,         // of BLOB, shown as a plain BLOB
  kstTypedBinary = 28,    // of BLOB
  kstAutoInc = 29,        // of INTEGER: the value is the record ID in the record header
  kstFixedLength = 31,    // of STRING, BYTES, VARBYTES
};

// Character case applied to a stored string (descriptor byte 93).
enum TKluisCharCase : uint8_t { kccNoChange = 0, kccLower = 1, kccUpper = 2 };

namespace kluis {

constexpr int kMaxFields = 1024;
constexpr int kMaxBlobFields = 128;
constexpr int kMaxStringSize = 250;  // declared size of CHAR, BYTES, VARBYTES
constexpr int kMaxRecordSize = 65535;
constexpr int kRecordHeaderSize = 9;  // deleted flag, record number / free link, record ID
constexpr int kAutoIncOffset = 5;     // an AUTOINC field reads the record ID
constexpr int kBcdSize = 34;
constexpr int kBcdKeySize = 8;

// Storage size in a record (descriptor byte 88) of a type with its declared size.
constexpr int PhysicalSizeOf(uint8_t type, uint8_t declaredSize) {
  switch (type) {
    case kdtString:
      return declaredSize + 1;
    case kdtDate:
    case kdtInteger:
    case kdtTime:
    case kdtInt32:
      return 4;
    case kdtBlob:
    case kdtFloat:
    case kdtTimeStamp:
    case kdtLargeInt:
      return 8;
    case kdtBoolean:
    case kdtSmallInt:
    case kdtWord:
      return 2;
    case kdtBcd:
      return kBcdSize;
    case kdtTenBytes:
      return 10;
    default:
      return declaredSize;
  }
}

// Key bytes of a field in an index key (without its null byte).
constexpr int KeySizeOf(uint8_t type, uint8_t physicalSize) {
  return type == kdtBcd ? kBcdKeySize : physicalSize;
}

}  // namespace kluis

// One field descriptor: 768 bytes, the same image in the file and in memory.
//
// offset | size | meaning
// -------+------+-----------------------------------------------------------
//      0 |    2 | field number (1-based), signed
//      2 |   31 | field name, string[30]
//     33 |   51 | field description, string[50]
//     84 |    1 | physical type (TKluisDataType)
//     85 |    1 | subtype (TKluisSubType)
//     86 |    1 | declared size (types 1, 9, 15; else 0)
//     87 |    1 | declared decimals (type 8; else 0)
//     88 |    1 | physical size in the record (derived)
//     89 |    1 | copy of the declared decimals (derived)
//     90 |    2 | offset of the null byte in the record (5 for AUTOINC), signed
//     92 |    1 | required flag
//     93 |    1 | character case (TKluisCharCase)
//     94 |   51 | minimum value text, string[50]
//    145 |   51 | maximum value text, string[50]
//    196 |   51 | default value text, string[50]
//    247 |    1 | computed flag (SQL result columns only; no record bytes)
//    248 |  520 | reserved: zero on disk; in-memory copies keep the field's
//        |      | position as 16 bits at 357
class TFieldDesc {
 public:
  static constexpr size_t kSize = 768;
  static constexpr size_t kNumber = 0, kName = 2, kDescription = 33, kType = 84, kSubType = 85,
                          kDeclaredSize = 86, kDecimals = 87, kPhysicalSize = 88, kScale = 89,
                          kOffset = 90, kRequired = 92, kCharCase = 93, kMinValue = 94,
                          kMaxValue = 145, kDefaultValue = 196, kComputed = 247, kReserved = 248,
                          kPosition = 357;
  static constexpr size_t kNameLength = 30, kTextLength = 50;

  TFieldDesc() { bytes_.fill(0); }

  uint8_t* Bytes() { return bytes_.data(); }
  const uint8_t* Bytes() const { return bytes_.data(); }
  void Clear() { bytes_.fill(0); }

  int16_t FieldNumber() const { return kluis::GetI16(Bytes(), kNumber); }
  void SetFieldNumber(int16_t n) { kluis::PutI16(Bytes(), kNumber, n); }
  std::string Name() const { return kluis::GetShortString(Bytes(), kName, kNameLength); }
  void SetName(std::string_view s) { kluis::PutShortString(Bytes(), kName, kNameLength, s); }
  std::string Description() const {
    return kluis::GetShortString(Bytes(), kDescription, kTextLength);
  }
  void SetDescription(std::string_view s) {
    kluis::PutShortString(Bytes(), kDescription, kTextLength, s);
  }
  uint8_t Type() const { return bytes_[kType]; }
  void SetType(uint8_t t) { bytes_[kType] = t; }
  uint8_t SubType() const { return bytes_[kSubType]; }
  void SetSubType(uint8_t t) { bytes_[kSubType] = t; }
  uint8_t DeclaredSize() const { return bytes_[kDeclaredSize]; }
  void SetDeclaredSize(uint8_t n) { bytes_[kDeclaredSize] = n; }
  uint8_t Decimals() const { return bytes_[kDecimals]; }
  void SetDecimals(uint8_t n) { bytes_[kDecimals] = n; }
  uint8_t PhysicalSize() const { return bytes_[kPhysicalSize]; }
  uint8_t Scale() const { return bytes_[kScale]; }
  int16_t Offset() const { return kluis::GetI16(Bytes(), kOffset); }
  void SetOffset(int16_t n) { kluis::PutI16(Bytes(), kOffset, n); }
  bool Required() const { return bytes_[kRequired] != 0; }
  void SetRequired(bool b) { bytes_[kRequired] = b ? 1 : 0; }
  uint8_t CharCase() const { return bytes_[kCharCase]; }
  void SetCharCase(uint8_t c) { bytes_[kCharCase] = c; }
  std::string MinValue() const { return kluis::GetShortString(Bytes(), kMinValue, kTextLength); }
  void SetMinValue(std::string_view s) {
    kluis::PutShortString(Bytes(), kMinValue, kTextLength, s);
  }
  std::string MaxValue() const { return kluis::GetShortString(Bytes(), kMaxValue, kTextLength); }
  void SetMaxValue(std::string_view s) {
    kluis::PutShortString(Bytes(), kMaxValue, kTextLength, s);
  }
  std::string DefaultValue() const {
    return kluis::GetShortString(Bytes(), kDefaultValue, kTextLength);
  }
  void SetDefaultValue(std::string_view s) {
    kluis::PutShortString(Bytes(), kDefaultValue, kTextLength, s);
  }
  bool Computed() const { return bytes_[kComputed] != 0; }
  void SetComputed(bool b) { bytes_[kComputed] = b ? 1 : 0; }
  // Position of the field in its table, kept only in in-memory copies.
  int16_t Position() const { return kluis::GetI16(Bytes(), kPosition); }
  void SetPosition(int16_t n) { kluis::PutI16(Bytes(), kPosition, n); }
  // Zeroes the reserved bytes, the in-memory position with them: the form a
  // descriptor has on disk.
  void ClearReserved() { std::fill(bytes_.begin() + kReserved, bytes_.end(), uint8_t(0)); }

  bool IsAutoInc() const { return Type() == kdtInteger && SubType() == kstAutoInc; }
  // Fields that take bytes of the stored record: all but AUTOINC and computed ones.
  bool IsStored() const { return !IsAutoInc() && !Computed(); }
  int KeySize() const { return kluis::KeySizeOf(Type(), PhysicalSize()); }

  // Derives the physical size from type and declared size and copies the
  // declared decimals into the scale byte.
  void UpdateFieldSizes() {
    bytes_[kPhysicalSize] = static_cast<uint8_t>(kluis::PhysicalSizeOf(Type(), DeclaredSize()));
    bytes_[kScale] = bytes_[kDecimals];
  }

  bool operator==(const TFieldDesc& o) const { return bytes_ == o.bytes_; }

 private:
  std::array<uint8_t, kSize> bytes_;
};

inline void UpdateFieldSizes(TFieldDesc& d) {
  d.UpdateFieldSizes();
}
inline int FieldKeySize(const TFieldDesc& d) {
  return d.KeySize();
}

// One index descriptor: 120 bytes, the same image in the index file's header
// and in memory.
//
// offset | size | meaning
// -------+------+----------------------------------------------------------
//      0 |   31 | name, string[30]
//     31 |    2 | key size
//     33 |    1 | descending
//     34 |    1 | case-insensitive
//     35 |    1 | unique
//     36 |    1 | compression mode
//     37 |    1 | key field count (0-16)
//     38 |   16 | descending flag per key field
//     54 |   32 | key field numbers, 16 x 16-bit
//     86 |    4 | root page (0 = empty)
//     90 |    4 | head of the free-page chain
//     94 |    1 | rebuild mark
//     95 |    1 | removal mark
//     96 |    4 | first data page
//    100 |    1 | no-key-counts flag
//    101 |    1 | temporary index
//    102 |   18 | 0
class TIndexDesc {
 public:
  static constexpr size_t kSize = 120;
  static constexpr size_t kName = 0, kKeySize = 31, kDescending = 33, kCaseInsensitive = 34,
                          kUnique = 35, kCompression = 36, kKeyFieldCount = 37,
                          kFieldDescending = 38, kKeyFields = 54, kRootPage = 86, kFreePage = 90,
                          kRebuildMark = 94, kRemovalMark = 95, kDataPage = 96, kNoKeyCounts = 100,
                          kTemporary = 101;
  TIndexDesc() { bytes_.fill(0); }
  uint8_t* Bytes() { return bytes_.data(); }
  const uint8_t* Bytes() const { return bytes_.data(); }
  std::string Name() const { return kluis::GetShortString(Bytes(), kName, 30); }
  void SetName(const std::string& s) { kluis::PutShortString(Bytes(), kName, 30, s); }
  uint16_t KeySize() const { return kluis::GetU16(Bytes(), kKeySize); }
  void SetKeySize(uint16_t n) { kluis::PutU16(Bytes(), kKeySize, n); }
  uint8_t KeyFieldCount() const { return bytes_[kKeyFieldCount]; }
  // Key field i (0-15) by field number; the list ends at the first 0.
  int KeyFieldNumber(int i) const { return kluis::GetI16(Bytes(), kKeyFields + size_t(i) * 2); }
  void SetKeyFieldNumber(int i, int16_t number) {
    kluis::PutI16(Bytes(), kKeyFields + size_t(i) * 2, number);
  }
  int32_t RootPage() const { return kluis::GetI32(Bytes(), kRootPage); }
  void SetRootPage(int32_t n) { kluis::PutI32(Bytes(), kRootPage, n); }
  int32_t FreePage() const { return kluis::GetI32(Bytes(), kFreePage); }
  void SetFreePage(int32_t n) { kluis::PutI32(Bytes(), kFreePage, n); }
  int32_t DataPage() const { return kluis::GetI32(Bytes(), kDataPage); }
  void SetDataPage(int32_t n) { kluis::PutI32(Bytes(), kDataPage, n); }
  bool operator==(const TIndexDesc& o) const { return bytes_ == o.bytes_; }

 private:
  std::array<uint8_t, kSize> bytes_;
};
