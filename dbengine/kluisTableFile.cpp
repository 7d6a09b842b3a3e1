// Header moves shared by the three files of a table.
#include "dbengine/kluisTableFile.h"

#include <vector>

#include "dbengine/kluisScramble.h"
#include "dbengine/kluisTable.h"

std::string TTableFile::ErrorTableName() const {
  return table_->TableName();
}

std::string TTableFile::ErrorDatabaseName() const {
  return table_->GetDatabaseName();
}

void TTableFile::ReadHeaderImage(uint8_t* dest, size_t n, bool scrambled) {
  {
    TFileAccess access(*this);
    Seek(0, 0);
    Read(dest, n, false);
  }
  if (scrambled && table_->IsEncrypted()) kluis::UnscrambleBuffer(dest, n, kluis::kDataKey);
}

void TTableFile::WriteHeaderImage(uint8_t* image, size_t n, size_t modifiedOffset, bool scrambled) {
  kluis::PutI32(image, 0, kluis::GetI32(image, 0) + 1);
  std::vector<uint8_t> bytes(image, image + n);
  if (scrambled && table_->IsEncrypted()) kluis::ScrambleBuffer(bytes.data(), n, kluis::kDataKey);
  {
    TFileAccess access(*this);
    Seek(0, 0);
    Write(bytes.data(), n);
  }
  table_->MarkWritten();
  image[modifiedOffset] = 0;
}

void TTableFile::TouchHeaderImage(uint8_t* image, size_t modifiedOffset) {
  kluis::PutI32(image, 0, kluis::GetI32(image, 0) + 1);
  image[modifiedOffset] = 1;
  table_->MarkWritten();
}
