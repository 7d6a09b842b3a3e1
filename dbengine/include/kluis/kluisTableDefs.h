// What a new table is made from and the options of the table's own calls,
// which the database and the cursor pass on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kluis/kluisTypes.h"

// Everything a new table is made from.
struct TTableDefinition {
  std::vector<TFieldDesc> fields;
  // Slot 0 the primary index (all zero for a table without primary key
  // fields), then the secondary indexes.
  std::vector<TIndexDesc> indexes;
  TIndexDesc textIndex;  // slot 32; all zero when the table has none
  std::string description;
  std::string password;
  bool encrypted = false;
  uint16_t languageId = 0;
  uint16_t sortId = 0;
  uint32_t blobBlockSize = 512;
  uint16_t userMajorVersion = 0;
  uint16_t userMinorVersion = 0;
};

// What a flush writes and announces. trim: each cache is cut back to the
// session's limits; announce...: the file's header gets the next change
// counter even when nothing else of it changed; forceToDevice: the written
// files are synced.
struct TFlushOptions {
  bool trim = false;
  bool announceData = false;
  bool forceToDevice = false;
  bool announceBlob = false;
  bool announceIndex = false;
};

// trim: each cache is cut back; rereadHeaders: each header is read again.
struct TDiscardOptions {
  bool trim = false;
  bool rereadHeaders = false;
};

// end: the transaction ends (else an interim commit); flush: the written
// buffers are forced to the device.
struct TCommitOptions {
  bool end = true;
  bool flush = false;
};

// keepCurrent: the index file stays as it is; deleteBackup: the .IBK file
// goes.
struct TIndexRestoreOptions {
  bool keepCurrent = false;
  bool deleteBackup = false;
};
