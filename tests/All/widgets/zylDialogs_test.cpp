// Messages, dialogs, hint timing, waiting; the range calendar and pickers;
// PNG resources.
#include "All/widgets/zylDialogs.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QTimer>
#include <QtTest/QTest>

#include "All/widgets/dateRangeWidgets.h"
#include "All/widgets/pngResource.h"
#include "All/widgets/zylControls.h"
#include "All/zylShell.h"
#include "platform/resources.h"
#include "qtTestApp.h"

namespace {

// Opens message boxes, creates file dialogs, waits with a running event loop, moves a date range
// from a calendar into two pickers and loads PNG images from registered resources. Message boxes
// are opened inside AnswerBoxes, which records the text and closes them so that the test can
// continue. Hint pauses and resources are not tied to a test object, so a test that changes them
// must think of the tests that run later in the same process.
class DialogsTest : public WidgetTest {};

TEST_F(DialogsTest, WarningShowsAtMostAHundredCharacters) {
  std::string text;
  // The text is 99 times "a" followed by 51 times "é". As "é" takes two bytes in UTF-8, a cut at
  // 100 characters keeps one whole "é" after the last "a", while a cut at 100 bytes would split
  // it.
  for (int i = 0; i < 150; ++i)
    text += i < 99 ? "a" : "é";
  ShownBox box = AnswerBoxes([&] { ShowWarning(text); });
  EXPECT_EQ(box.title, "Waarschuwing");
  EXPECT_EQ(box.text.size(), 100);
  EXPECT_TRUE(box.text.endsWith(QString::fromUtf8("aé")));
  // No override cursor may remain set once the box is closed.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  box = AnswerBoxes([] { ShowWarningFmt("Kan %s niet vinden", "x"); });
  EXPECT_EQ(box.text, "Kan x niet vinden");
  box = AnswerBoxes(NotImplemented);
  EXPECT_EQ(box.text, "nog niet geimplementeerd");
}

TEST_F(DialogsTest, SmallHelpers) {
  EXPECT_TRUE(IsOkOrYes(1));
  EXPECT_TRUE(IsOkOrYes(6));
  EXPECT_FALSE(IsOkOrYes(7));
  QWidget owner;
  QFileDialog* save = CreateRtfSaveDialog(&owner);
  EXPECT_EQ(save->parent(), &owner);
  EXPECT_EQ(save->defaultSuffix(), "rtf");
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(CreateRtfOpenDialog(&owner)->nameFilters(),
            QStringList{"Print bestanden (*.rtf *.RTF)"});

  std::pair<int, int> before = GetHintPauses();
  EXPECT_EQ(SwapHintPauses({10, 10000}), before);
  EXPECT_EQ(GetHintPauses(), std::make_pair(10, 10000));
  // The swap hands back the pauses it replaces, so this call both checks the value and restores
  // what was there before the test.
  EXPECT_EQ(SwapHintPauses(before), std::make_pair(10, 10000));

  bool fired = false;
  // The timer can fire only while events are handled, so fired shows that the wait runs the event
  // loop instead of just sleeping.
  QTimer::singleShot(5, [&] { fired = true; });
  WaitProcessingMessages(30);
  EXPECT_TRUE(fired);
}

TEST_F(DialogsTest, RangeFromTheCalendarAndIntoThePickers) {
  TMonthCalendar calendar;
  TDateRange range;
  EXPECT_THROW(ReadCalendar(range, &calendar), EZylAssertion);  // not multi-select
  calendar.SetMultiSelect(true);
  // The ends are given in reverse, yet the caption runs from 01-05 to 10-05: the range comes out
  // in order.
  calendar.SelectRange(QDate(2024, 5, 10), QDate(2024, 5, 1));
  ReadCalendar(range, &calendar);
  EXPECT_EQ(range.Caption(), "van 01-05-2024 t/m 10-05-2024");

  QDateTimeEdit from, to;
  int changes = 0;
  SetOnChange(&from, [&](QObject*) { ++changes; });
  SetOnChange(&to, [&](QObject*) { ++changes; });
  WritePickersSilently(range, &from, &to);
  EXPECT_EQ(from.date(), QDate(2024, 5, 1));
  EXPECT_EQ(to.date(), QDate(2024, 5, 10));
  EXPECT_EQ(changes, 0);
}

TEST_F(DialogsTest, PngResources) {
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The bytes are registered through a string_view, which owns nothing. Static storage keeps them
  // alive after the test ends.
  static QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  platform::RegisterResource(30001, std::string_view(png.constData(), size_t(png.size())));
  platform::RegisterResource(30002, "geen png");
  EXPECT_EQ(LoadPngResource(30001).size(), QSize(3, 2));
  // Data that is present but is no PNG and an id that was never registered end in different
  // exceptions.
  EXPECT_THROW(LoadPngResource(30002), EZylException);
  EXPECT_THROW(LoadPngResource(30003), EResNotFound);
}

}  // namespace
