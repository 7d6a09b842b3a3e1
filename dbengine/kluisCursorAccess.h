// What the table maintenance (TTableMaintenance and the helper types of
// kluisMaintenance.h) reaches inside a cursor beyond its public face. This is
// the cursor's one friend for that work: each function hands over one piece of
// state or one step of the cursor's own, and nothing else of its internals is
// reachable this way. Used by the cursor's thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kluis/kluisCursor.h"
#include "kluis/kluisTableMaintenance.h"

class TRecord;

// The handlers that hear of the maintenance run through a cursor. The cursor
// keeps them from the moment one is set until it closes.
struct TMaintenanceHandlers {
  TTableMaintenance::TStepProgressHandler repairProgress;
  TTableMaintenance::TLogHandler repairLog;
  TTableMaintenance::TProgressHandler optimizeProgress;
  TTableMaintenance::TProgressHandler restructureProgress;
  TTableMaintenance::TProgressHandler indexProgress;
  TTableMaintenance::TDataLostHandler dataLost;
};

class TCursorAccess {
 public:
  // ---- the handlers ----
  static TMaintenanceHandlers& Handlers(TDataCursor& c) {
    if (c.maintenance_ == nullptr) c.maintenance_ = std::make_unique<TMaintenanceHandlers>();
    return *c.maintenance_;
  }
  static const TDataCursor::TPasswordHandler& PasswordHandler(const TDataCursor& c) {
    return c.onPassword_;
  }

  // ---- the open table as the cursor reads it ----
  static const std::vector<TFieldDesc>& Fields(const TDataCursor& c) { return c.fields_; }
  static const std::array<TKeyDesc, 33>& Keys(const TDataCursor& c) { return c.keys_; }
  static uint16_t RecordSize(const TDataCursor& c) { return c.recordSize_; }
  static uint16_t LanguageId(const TDataCursor& c) { return c.languageId_; }
  static uint16_t SortId(const TDataCursor& c) { return c.sortId_; }
  static bool FieldByNumber(const TDataCursor& c, int16_t number, TFieldDesc& desc) {
    return c.FieldByNumber(number, desc);
  }

  // ---- opening ----
  // A repair opens without checking the headers it is to check and mend.
  static void SetRepairing(TDataCursor& c, bool on) { c.repairing_ = on; }
  // A table just made becomes the cursor's open table; ReadDescriptors and
  // SetLocale then load it.
  static void AttachCreated(TDataCursor& c, TDataTable* table) {
    c.table_ = table;
    c.open_ = true;
    c.userReadOnly_ = c.readOnly_;
  }
  static void SetLocale(TDataCursor& c, uint16_t languageId, uint16_t sortId) {
    c.languageId_ = languageId;
    c.sortId_ = sortId;
  }
  static void LoadFieldDescs(TDataCursor& c) { c.LoadFieldDescs(); }
  static void LoadKeyDescs(TDataCursor& c) { c.LoadKeyDescs(); }
  static void StoreCounters(TDataCursor& c) { c.StoreCounters(); }

  // ---- the view after the table changed under the cursor ----
  // Index n the active one, its range worked out, the cursor at the start.
  static void ShowIndex(TDataCursor& c, int n) {
    c.SelectIndex(n);
    c.ComputeRangeBounds();
    c.SetToBegin();
  }
  // Every record gone: counters, range, visible set and position anew.
  static void ShowEmptied(TDataCursor& c) {
    c.StoreCounters();
    c.ComputeRangeBounds();
    c.BuildVisibleBitmap();
    c.ResetPosition();
  }

  // ---- records, keys and BLOBs of the table ----
  static bool ReadRecordImage(TDataCursor& c, int32_t n, std::vector<uint8_t>& image) {
    return c.ReadRecordImage(n, image);
  }
  static TRecord* HoldRecord(TDataCursor& c, int32_t n) { return c.HoldRecord(n); }
  static void InsertRecordKeys(TDataCursor& c, const uint8_t* record, int32_t n) {
    c.InsertRecordKeys(record, n);
  }
  static void WriteRecordBlobs(TDataCursor& c, uint8_t* record) { c.WriteRecordBlobs(record); }
  static uint16_t ReadWholeBlob(TDataCursor& c, int field, uint8_t* record, std::string& contents) {
    return c.ReadWholeBlob(field, record, false, bomRead, contents);
  }
  static int32_t BlobValue(const TDataCursor& c, const uint8_t* record, const TFieldDesc& f) {
    return c.BlobValue(record, f);
  }
  static void SetBlobValue(const TDataCursor& c, uint8_t* record, const TFieldDesc& f,
                           int32_t value, bool hasData) {
    c.SetBlobValue(record, f, value, hasData);
  }

  // ---- the text index ----
  static bool ForEachRecordWordKey(TDataCursor& c, uint8_t* record,
                                   const std::function<bool(const uint8_t* key)>& visit) {
    return c.ForEachRecordWordKey(record, visit);
  }
  // The settings the cursor holds replaced; written to the index when it
  // closes (or by StoreTextIndexParams).
  static void ReplaceTextIndexParams(TDataCursor& c, const std::vector<std::string>& stopWords,
                                     const TCharSet& spaceChars, const TCharSet& includeChars);
  static void StoreTextIndexParams(TDataCursor& c) { c.StoreTextIndexParams(); }
  static void SetTextParamsLoaded(TDataCursor& c, bool loaded) { c.textParamsLoaded_ = loaded; }
  // Changed settings are written when the cursor closes.
  static void SetTextParamsChanged(TDataCursor& c, bool changed) { c.textParamsChanged_ = changed; }
};
