// The two name-and-address objects the session reads from text files: the
// maker's own address and web services (TZylSoftware, "Palentor.zys" of key
// and value lines) and the user's company details (TLicentieHouder,
// "userData.ini", section "licentie").
// Thread-safety: the GUI thread only.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classes/nawObjectU.h"

class TBaseSessionUI;

class TZylSoftware : public TNawObject {
  ZYL_CLASS(TZylSoftware, TNawObject)
 public:
  TZylSoftware() = default;
  explicit TZylSoftware(const std::string& folder);

  std::string GetFileName() const { return folder_ + "Palentor.zys"; }
  // Reads the file. A missing file shows "Kan het bestand ... niet vinden" and
  // answers false, nothing read; a line without "=" or a missing key shows its
  // message and raises EZylException with it.
  bool Load();

  const std::string& GetPostbusAdres() const { return postbus_; }
  const std::string& GetUrl() const { return url_; }
  // The service addresses: "https://" + the value, or empty when the value is.
  const std::string& GetUpdateUrl() const { return updateUrl_; }
  const std::string& GetUpdateDataUrl() const { return updateDataUrl_; }
  const std::string& GetForumUrl() const { return forumUrl_; }
  const std::string& GetProbleemMeldenUrl() const { return probleemMeldenUrl_; }
  const std::string& GetHelpNetUrl() const { return helpNetUrl_; }

 private:
  std::string folder_;
  std::string postbus_;
  std::string url_;
  std::string updateUrl_;
  std::string updateDataUrl_;
  std::string forumUrl_;
  std::string probleemMeldenUrl_;
  std::string helpNetUrl_;
};

// The maker's secrets of "Palentor.zys" that the start-up needs before the
// tables open. They are settings, delivered in that file: TABEL_WACHTWOORD
// missing keeps the password every existing installation's tables have
// (kStandaardTabelWachtwoord); INVOER_TOEGANG missing or empty never switches
// the data-entry mode on. Never shown or logged.
struct TMakerSettings {
  // TABEL_WACHTWOORD: the password of the scrambled tables.
  std::string tabelWachtwoord;
  // INVOER_TOEGANG: the first line of the data-entry marker file that
  // switches the mode on (InitInvoerModus).
  std::string invoerToegang;
};

// Reads the two keys of the maker's data file, quietly: a missing or
// unreadable file gives the defaults, a line without "=" is passed over
// (TZylSoftware::Load reports what is wrong with the file).
TMakerSettings ReadMakerSettings(const std::string& fileName);

class TLicentieHouder : public TNawObject {
  ZYL_CLASS(TLicentieHouder, TNawObject)
 public:
  TLicentieHouder() = default;
  // ui is required; fileName is the full name of "userData.ini".
  TLicentieHouder(TBaseSessionUI* ui, std::string fileName);

  // Once: the keys of the file (a missing key reads as empty), then the
  // e-mail address, asked for when the file holds none. A refused question
  // shows its message and sets TerminateRequested.
  void load() override;
  // Raises EZylException "De %s mag niet leeg zijn" naming the last blank
  // one of name, street, postcode and place.
  void Controleer() const;
  // Validates, writes the skeleton when the file is new, then every field.
  // A file that cannot be written shows its message and raises.
  void update() override;
  void Assign(const TIDObject* other) override;
  // Every field by its key in the file as it is written there, in the
  // file's order.
  std::vector<std::pair<std::string, std::string>> Velden() const;
  // Sets the field of the key (compared without regard to case); an
  // unknown key raises.
  void SetVeld(std::string_view key, const std::string& tekst);

  bool TerminateRequested() const { return terminateRequested_; }
  // The e-mail address was asked for (and given) by this load: a first use.
  bool EmailGevraagd() const { return emailGevraagd_; }
  // The details keep one postcode: with a PO box it is the PO box's.
  std::string GetPostcodePostbus() const override { return GetPostcode(); }
  const std::string& GetBtwNummer() const { return btwNummer_; }
  const std::string& GetGRekening() const { return gRekening_; }
  const std::string& GetKvkNummer() const { return kvkNummer_; }
  void SetBtwNummer(const std::string& text);
  void SetGRekening(const std::string& text);
  void SetKvkNummer(const std::string& text);
  const std::string& GetFileName() const { return fileName_; }

 private:
  // Creates the file with every key of the section, in the program's order,
  // when it does not exist yet: later reads then find each key.
  void WriteSkeletonIfNew() const;

  TBaseSessionUI* ui_ = nullptr;
  std::string fileName_;
  std::string btwNummer_;
  std::string gRekening_;
  std::string kvkNummer_;
  bool opened_ = false;
  bool terminateRequested_ = false;
  bool emailGevraagd_ = false;
};
