// The day picker as a painter types into it: however he enters it (a click,
// a double-click, Tab) and leaves it (a click elsewhere, Tab, Enter), a day
// typed whole is taken as typed and a text that is no day is refused with
// the date rule's message, every time it is typed.
#include "compon/datumEditU.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include "All/widgets/qtTestApp.h"
#include "tests/compon/recordingUI.h"

namespace {

class DatumEditTest : public WidgetTest {
 public:
 protected:
  DatumEditTest() {
    voor->setGeometry(0, 0, 150, 25);
    datum->setGeometry(0, 30, 150, 25);
    na->setGeometry(0, 60, 150, 25);
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  // The x of a part of the shown date: 0 day, 1 month, 2 year.
  QPoint Deel(int deel) const {
    QLineEdit* edit = datum->findChild<QLineEdit*>();
    const int begin[] = {0, 3, 6};
    const QFontMetrics fm(edit->font());
    const int x = fm.horizontalAdvance(edit->text().left(begin[deel] + 1)) + 3;
    return {x, edit->height() / 2};
  }
  QLineEdit* Tekst() const { return datum->findChild<QLineEdit*>(); }

  enum class Erin { klik, klikInJaar, tab };
  enum class Eruit { klik, tab, enter };
  void GaErin(Erin hoe) {
    voor->setFocus();
    if (hoe == Erin::tab)
      QTest::keyClick(voor, Qt::Key_Tab);
    else
      QTest::mouseClick(Tekst(), Qt::LeftButton, {}, Deel(hoe == Erin::klik ? 0 : 2));
    ASSERT_TRUE(datum->hasFocus());
  }
  void GaEruit(Eruit hoe) {
    if (hoe == Eruit::klik)
      QTest::mouseClick(na, Qt::LeftButton);
    else
      QTest::keyClick(datum, hoe == Eruit::tab ? Qt::Key_Tab : Qt::Key_Return);
    QApplication::processEvents();
  }

  QWidget form;
  QLineEdit* voor = new QLineEdit(&form);
  TDatumEdit* datum = new TDatumEdit(&form);
  QLineEdit* na = new QLineEdit(&form);
  TRecordingUI ui;
};

TEST_F(DatumEditTest, EveryWayInTakesADayAsTypedAndRefusesANonDayWithAMessage) {
  struct Geval {
    QDate voor;  // the picker's day before
    const char* getypt;
    const char* dag;      // the picker's day after leaving it
    const char* melding;  // empty: taken
  };
  const QDate mei(2026, 5, 14), eind(2026, 5, 31);
  const Geval gevallen[] = {
      {mei, "29022028", "29-02-2028", ""},
      {mei, "29-02-2028", "29-02-2028", ""},
      {mei, "1-3-2027", "01-03-2027", ""},
      {mei, "1-3-27", "01-03-2027", ""},
      {mei, "5", "05-05-2026", ""},
      {eind, "15062026", "15-06-2026", ""},
      {mei, "31-02-2026", "14-05-2026", "'31-02-2026' is geen geldige datum"},
      {mei, "29022026", "14-05-2026", "'29-02-2026' is geen geldige datum"},
      {mei, "31-02-2026", "14-05-2026", "'31-02-2026' is geen geldige datum"},
      {eind, "31062026", "31-05-2026", "'31-06-2026' is geen geldige datum"},
  };
  for (Erin erin : {Erin::klik, Erin::klikInJaar, Erin::tab})
    for (Eruit eruit : {Eruit::klik, Eruit::tab, Eruit::enter})
      for (const Geval& g : gevallen) {
        SCOPED_TRACE(std::string(g.getypt) + " in " + std::to_string(int(erin)) + " uit " +
                     std::to_string(int(eruit)));
        datum->setDate(g.voor);
        ui.messages.clear();
        GaErin(erin);
        QTest::keyClicks(datum, QString::fromLatin1(g.getypt));
        GaEruit(eruit);
        if (eruit == Eruit::enter && *g.melding != 0) {
          // Enter on a refused text keeps the picker, the text to mend.
          EXPECT_TRUE(datum->hasFocus());
          QTest::mouseClick(na, Qt::LeftButton);
          QApplication::processEvents();
        }
        EXPECT_EQ(datum->date().toString(QStringLiteral("dd-MM-yyyy")).toStdString(), g.dag);
        EXPECT_EQ(datum->text().toStdString(), g.dag);
        EXPECT_EQ(ui.messages, *g.melding == 0 ? std::vector<std::string>{}
                                               : std::vector<std::string>{g.melding});
      }
}

// In a picker that has the focus, a click or a double-click chooses the part
// that typing replaces.
TEST_F(DatumEditTest, AClickIntoTheFocusedPickerChoosesThePartToType) {
  datum->setDate(QDate(2026, 5, 14));
  GaErin(Erin::tab);
  QTest::mouseDClick(Tekst(), Qt::LeftButton, {}, Deel(2));
  QTest::keyClicks(datum, QStringLiteral("2027"));
  GaEruit(Eruit::tab);
  EXPECT_EQ(datum->date(), QDate(2027, 5, 14));
  GaErin(Erin::klik);
  QTest::mouseClick(Tekst(), Qt::LeftButton, {}, Deel(1));
  QTest::keyClicks(datum, QStringLiteral("9"));
  GaEruit(Eruit::klik);
  EXPECT_EQ(datum->date(), QDate(2027, 9, 14));
  EXPECT_EQ(ui.messages, std::vector<std::string>{});
}

// A whole date typed where the cursor is in the month or the year (after a
// double-click on it) replaces the whole date: the keys that do not fit
// after the year were the rest of it.
TEST_F(DatumEditTest, AWholeDateTypedOverTheMonthOrYearReplacesTheWholeDate) {
  for (const auto& [deel, getypt, dag] : {std::tuple{1, "29022028", "29-02-2028"},
                                          {1, "29-02-2028", "29-02-2028"},
                                          {2, "15062027", "15-06-2027"},
                                          {2, "1-3-27", "01-03-2027"},
                                          // What fits is the part typed: a month, a year.
                                          {1, "09", "18-09-2026"},
                                          {2, "2027", "18-05-2027"}}) {
    SCOPED_TRACE(getypt);
    datum->setDate(QDate(2026, 5, 18));
    ui.messages.clear();
    GaErin(Erin::tab);
    QTest::mouseDClick(Tekst(), Qt::LeftButton, {}, Deel(deel));
    QTest::keyClicks(datum, QString::fromLatin1(getypt));
    GaEruit(Eruit::tab);
    EXPECT_EQ(datum->text().toStdString(), dag);
    EXPECT_EQ(datum->date().toString(QStringLiteral("dd-MM-yyyy")).toStdString(), dag);
    EXPECT_EQ(ui.messages, std::vector<std::string>{});
  }
}

}  // namespace
