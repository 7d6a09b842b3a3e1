// Version information of a program file. On this platform a program's version
// is compiled into the program itself (from the build's project version), so
// the running program answers its own version and any other file answers the
// empty information of a file without a version block.
#pragma once

#include <cstdint>
#include <string>

#include "All/zylBase.h"

class TVVersionInfo : public TObject {
  ZYL_CLASS(TVVersionInfo, TObject)
 public:
  // Reads the information of the running program's own file.
  TVVersionInfo();

  // Expands the name to a full path and reads that file's information.
  void SetFileName(const std::string& name);
  const std::string& FileName() const { return fileName_; }

  // Language and code page as 8 hexadecimal digits; "00000000" without a
  // translation.
  const std::string& Translation() const { return translation_; }
  uint16_t Language() const { return language_; }
  uint16_t CodePage() const { return codePage_; }

  const std::string& CompanyName() const { return companyName_; }
  const std::string& FileDescription() const { return fileDescription_; }
  const std::string& FileVersion() const { return fileVersion_; }
  const std::string& InternalName() const { return internalName_; }
  const std::string& LegalCopyright() const { return legalCopyright_; }
  const std::string& LegalTradeMarks() const { return legalTradeMarks_; }
  const std::string& OriginalFileName() const { return originalFileName_; }
  const std::string& ProductName() const { return productName_; }
  const std::string& ProductVersion() const { return productVersion_; }
  const std::string& Comments() const { return comments_; }

  // The four numbers of FileVersion; 0 unless it has at least four parts.
  int Major() const { return major_; }
  int Minor() const { return minor_; }
  int Release() const { return release_; }
  int Build() const { return build_; }

  // The version compiled into this program, four dot-separated numbers.
  static std::string ProgramVersion();

 private:
  void ReadInfo();
  void ClearInfo();
  void FillProgramInfo();

  std::string fileName_;
  std::string translation_ = "00000000";
  uint16_t language_ = 0;
  uint16_t codePage_ = 0;
  std::string companyName_, fileDescription_, fileVersion_, internalName_, legalCopyright_,
      legalTradeMarks_, originalFileName_, productName_, productVersion_, comments_;
  int major_ = 0, minor_ = 0, release_ = 0, build_ = 0;
};
