// The logo loader: what a load delivers, that it arrives on the main
// thread only when the queue is drained, and the engine sessions of the
// data threads.
#include "DataAccess/dataThreadsU.h"

#include <gtest/gtest.h>

#include <map>

#include "DataAccess/mainThreadQueueU.h"
#include "dataAccessFixture.h"

namespace {

using namespace std::chrono_literals;

class LogoLoaderTest : public TDataAccessTest {
 protected:
  // A logo row; the picture compressed unless it is a JPEG.
  int AddLogo(int classId, const std::string& picture, double breedte) {
    const int id = ++lastLogoId;
    auto t = Table(zyl2, "logo");
    t->Open();
    t->Append();
    t->FieldByName("id").SetAsInteger(id);
    TMemoryStream stream(picture);
    TKluisData::SaveStreamToBlob(t->FieldByName("data"), stream, IsNotJpegClassId(classId));
    t->FieldByName("breedte").SetAsFloat(breedte);
    t->FieldByName("classID").SetAsInteger(classId);
    t->Post();
    t->Close();
    return id;
  }
  int lastLogoId = 0;
};

// A data thread that only holds its engine session until released.
class THoldingThread : public TBaseDataThread {
 public:
  void Execute() override {}
};

TEST_F(LogoLoaderTest, LoadsDeliverBytesClassAndWidthOnTheMainThread) {
  Open();
  std::string bitmap(5000, 'b');
  for (size_t i = 0; i < bitmap.size(); ++i)
    bitmap[i] = static_cast<char>(i % 13);
  // JPEG bytes are stored as they are: they would not decode as compressed.
  const std::string jpeg = "\xFF\xD8\xFF\xE0 jpeg";
  const int geen = AddLogo(-1, "", 0);
  const int bmp = AddLogo(kBitmapClassId, bitmap, 12.5);
  const int jpg = AddLogo(kJpegClassId, jpeg, 30);

  TMainThreadQueue queue;
  TDataThreads threads;
  const auto main = std::this_thread::get_id();
  std::map<int, TLogoData> delivered;
  for (int id : {geen, bmp, jpg, 4242})
    StartLoadLogo(*data, threads, queue, id, [&, main](const TLogoData& logo) {
      EXPECT_EQ(std::this_thread::get_id(), main);
      delivered[logo.logoId] = logo;
    });
  threads.WaitAll();
  // Every worker ended and freed its engine session; nothing was delivered
  // behind the main thread's back.
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(Sessions().FindSession("loadLogo"), nullptr);
  EXPECT_EQ(queue.Drain(), 4);

  EXPECT_EQ(delivered[geen].classId, -1);
  EXPECT_EQ(delivered[geen].bytes, "");
  EXPECT_EQ(delivered[geen].errorText, "");
  EXPECT_EQ(delivered[bmp].classId, kBitmapClassId);
  EXPECT_EQ(delivered[bmp].bytes, bitmap);
  EXPECT_EQ(delivered[bmp].breedte, 12.5);
  EXPECT_EQ(delivered[bmp].errorText, "");
  EXPECT_EQ(delivered[jpg].classId, kJpegClassId);
  EXPECT_EQ(delivered[jpg].bytes, jpeg);
  EXPECT_EQ(delivered[4242].classId, -1);
  EXPECT_EQ(delivered[4242].bytes, "");
  EXPECT_EQ(delivered[4242].errorText.rfind("Fout in TloadLogThread.execute: ", 0), 0u)
      << delivered[4242].errorText;
}

TEST_F(LogoLoaderTest, TheHolderWaitsOnTheQueueWithATimeOut) {
  Open();
  const int bmp = AddLogo(kBitmapClassId, "plaatje", 7);
  TMainThreadQueue queue;
  TDataThreads threads;
  TLogoOntvanger first, second;
  first.Start(*data, threads, queue, bmp);
  second.Start(*data, threads, queue, bmp);
  EXPECT_TRUE(first.WachtOpLogo(queue, 10s));
  EXPECT_TRUE(second.WachtOpLogo(queue, 10s));
  EXPECT_EQ(first.Logo().bytes, "plaatje");
  EXPECT_EQ(second.Logo().breedte, 7);

  // Nothing started: the wait ends at its time-out.
  TLogoOntvanger never;
  EXPECT_FALSE(never.WachtOpLogo(queue, 20ms));
  EXPECT_FALSE(never.Geleverd());
}

TEST_F(LogoLoaderTest, EachDataThreadHasAnEngineSessionOfItsOwn) {
  Open();
  THoldingThread a, b;
  std::string error;
  a.Setup("loadLogo", data->GetDatabaseDir(kZyl2), data->TablePassword(), error);
  EXPECT_EQ(error, "");
  b.Setup("loadLogo", data->GetDatabaseDir(kZyl2), data->TablePassword(), error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(a.SessionName(), "loadLogo");
  EXPECT_EQ(b.SessionName(), "loadLogo_2");
}

}  // namespace
