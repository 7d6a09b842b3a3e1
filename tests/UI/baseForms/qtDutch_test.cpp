// Qt's own windows in Dutch whatever the desktop's locale: the file dialog's
// title and buttons, the calendar's months and days, the widgets' numbers;
// numbers written for files stay the C locale's.
#include "UI/baseForms/qtDutchU.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "UI/uiTestSupport.h"

namespace {

TEST(QtDutch, FileDialogCalendarAndLocaleSpeakDutch) {
  TestApp();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(UseDutchForQt());
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuleren"));
  QString save = buttons->button(QDialogButtonBox::Save) != nullptr
                     ? buttons->button(QDialogButtonBox::Save)->text()
                     : buttons->button(QDialogButtonBox::Open)->text();
  EXPECT_EQ(save.remove('&'), QStringLiteral("Opslaan"));
  QCalendarWidget calendar;
  EXPECT_EQ(calendar.locale().monthName(12), QStringLiteral("december"));
  EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("ma"));
  EXPECT_EQ(QLocale().toString(1.5, 'f', 1), QStringLiteral("1,5"));
  // What the program writes to files follows no locale.
  EXPECT_EQ(QString::number(1.5), QStringLiteral("1.5"));
  EXPECT_TRUE(UseDutchForQt());  // a second call installs nothing more
}

}  // namespace
