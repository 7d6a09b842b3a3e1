// The invoice numbers that every program running on a data folder has
// reserved and not stored yet, shared so that no two programs hand out the
// same number: each program writes its own reservations into a slot of one
// file beside the invoice table, <zyl2>/factuurnummers.lck, and reads the
// slots of the others. A slot counts only while its program lives: the
// program holds the slot's lock byte (an open-file-description write lock,
// which the system lets go however the program ends), so a program that
// crashed reserves nothing. The file is never deleted and not backed up
// (the backup takes only table files).
//
// Slot k (0 <= k < kSlots) lies at offset k * 65536; little endian:
//
// offset | size | meaning
// -------+------+------------------------------------------------------------
//      0 |    4 | number of reservations n
//      4 |  ... | n times: series year (4, signed; 0 for one series over the
//        |      | years), number (4, signed), prefix length (1), the prefix
//        |      | in upper case (UTF-8)
//
// Lock byte of slot k: 2^32 + k, held by the slot's program while it runs.
//
// Every call is made under the invoice numbering lock
// (TKluisInvoiceStore::MetFactuurNummering), so that no slot changes while
// another program reads it, and no slot is taken twice.
// Main thread only, like the data layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {
class SharedLockFile;
}

struct TGedeeldFactuurNummer {
  std::string prefix;  // upper case
  int jaar = 0;
  int nummer = 0;
};

class TGedeeldeFactuurNummers {
 public:
  TGedeeldeFactuurNummers();
  ~TGedeeldeFactuurNummers();
  TGedeeldeFactuurNummers(const TGedeeldeFactuurNummers&) = delete;
  TGedeeldeFactuurNummers& operator=(const TGedeeldeFactuurNummers&) = delete;

  // The file's folder (the invoice table's). Another folder lets this
  // program's slot go.
  void SetMap(const std::string& map);
  // The numbers the other running programs reserved; none without a file.
  // Raises EZylException, naming the file, when the file is there but cannot
  // be opened: numbers it may hold would be given twice.
  std::vector<TGedeeldFactuurNummer> VanAnderen();
  // Writes this program's reservations (taking a slot the first time).
  // Raises EZylException, naming the file, when they cannot be written.
  void Schrijf(const std::vector<TGedeeldFactuurNummer>& eigen);

  std::string Bestand() const;

 private:
  std::unique_ptr<platform::SharedLockFile> bestand_;
  std::string map_;
  int slot_ = -1;
};
