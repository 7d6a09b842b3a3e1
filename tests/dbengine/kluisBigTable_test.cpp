// A table trio with 100,000 records and multi-block BLOB chains, closed and
// opened again: every byte reads back.
#include <gtest/gtest.h>

#include "dbengine/tableFixture.h"
#include "kluis/kluisBytes.h"

using namespace kluis;

namespace {

// With a BLOB at every 97th record, 1,030 records carry one, the last being record 99,910. The
// last stamp and the count of BLOBs read back are both held against that quotient.
constexpr int32_t kRecords = 100000;
constexpr int32_t kBlobEvery = 97;

// Field offsets: Id at 9 (null byte, 4 bytes), Naam at 14 (null byte, 21
// bytes), Memo at 36 (null byte, block number, stamp); record size 45.
std::vector<uint8_t> RecordImage(int32_t i) {
  // Bytes 1 to 8 stay zero, and so does Memo, which leaves it null until the test fills it in.
  std::vector<uint8_t> image(45, 0);
  image[9] = 1;
  PutI32(image.data(), 10, i * 3);
  const std::string name = "Klant " + std::to_string(i);
  image[14] = 1;
  std::memcpy(image.data() + 15, name.data(), name.size());
  return image;
}

std::vector<uint8_t> BlobOf(int32_t i) {
  // Lengths run from 600 to 3,599 bytes: for record 97, 3,589 % 3,000 is 589, which gives 1,189
  // bytes.
  std::vector<uint8_t> data(static_cast<size_t>(600 + (i * 37) % 3000));
  for (size_t k = 0; k < data.size(); ++k)
    data[k] = static_cast<uint8_t>(k * 13 + i);
  return data;
}

TEST(KluisBigTable, HundredThousandRecordsAndBlobChainsReadBack) {
  TEngineFixture e;
  TTableDefinition def =
      MakeDefinition({MakeField("Id", kdtInteger), MakeField("Naam", kdtString, 20),
                      MakeField("Memo", kdtBlob, 0, kstMemo)});
  TDataTable* t = e.Create("Groot", def);
  ASSERT_EQ(t->DataFile().GetRecordSize(), 45);
  for (int32_t i = 1; i <= kRecords; ++i) {
    std::vector<uint8_t> image = RecordImage(i);
    if (i % kBlobEvery == 0) {
      const int32_t stamp = t->DataFile().NextBlobStamp();
      image[36] = 1;
      PutI32(image.data(), 37, WriteChain(t->BlobFile(), BlobOf(i), stamp));
      PutI32(image.data(), 41, stamp);
    }
    // The numbers must come out as 1, 2, 3 and on, because the second loop rebuilds the expected
    // image and BLOB from the number alone.
    ASSERT_EQ(AppendRecord(t, image), i);
  }
  e.Close(t);

  t = e.Open("Groot");
  TDataFile& f = t->DataFile();
  EXPECT_EQ(f.GetPhysicalRecordCount(), kRecords);
  EXPECT_EQ(f.GetLastRecordID(), kRecords);
  EXPECT_EQ(f.GetLastBlobStamp(), kRecords / kBlobEvery);
  int blobs = 0;
  for (int32_t i = 1; i <= kRecords; ++i) {
    std::vector<uint8_t> got = ReadRecord(t, i);
    std::vector<uint8_t> want = RecordImage(i);
    // The stored record holds its own number at offsets 1 and 5, where RecordImage left zeros.
    PutI32(want.data(), 1, i);
    PutI32(want.data(), 5, i);
    if (i % kBlobEvery == 0) {
      ASSERT_EQ(got[36], 1);
      // RecordImage can't know where the chain starts, so block number and stamp are taken from
      // the record read; ReadChain below tests them by the bytes they lead to.
      std::copy(got.begin() + 37, got.begin() + 45, want.begin() + 37);
      want[36] = 1;
      ASSERT_EQ(ReadChain(t->BlobFile(), GetI32(got.data(), 37), GetI32(got.data(), 41)), BlobOf(i))
          << "BLOB of record " << i;
      ++blobs;
    }
    ASSERT_EQ(got, want) << "record " << i;
  }
  EXPECT_EQ(blobs, kRecords / kBlobEvery);
  EXPECT_LE(f.CachedCount(), f.CacheCapacity());
}

}  // namespace
