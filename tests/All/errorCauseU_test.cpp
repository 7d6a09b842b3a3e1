// What the user reads of an error: the sentence of its cause above the
// error's own message and code, also around a message of the program's own.
#include "All/errorCauseU.h"

#include <gtest/gtest.h>

#include "All/zylBase.h"

namespace {

// Checks how the text of an error is put together: the sentence of its cause, a blank line, the
// message and a line with the code. Each row gives one cause to CauseSentence and to an
// EZylException, and ErrorMessageText must set that same sentence above the bare message and above
// a message wrapped in the caller's format. The last checks take away the cause, and then the code
// as well.
TEST(ErrorCause, EachCauseHasItsSentenceAboveTheMessageAndCode) {
  struct TCase {
    // Holds the kind of cause, the folder or file it concerns and a table name, which only the
    // tableDamaged row fills.
    TErrorCause cause;
    std::string sentence;  // its start
  };
  const TCase cases[] = {
      {{TErrorCause::diskFull, "/data/zyl2/", ""},
       "De schijf is vol: Palentor kan niets meer opslaan in de map /data/zyl2/."},
      {{TErrorCause::fileNotWritable, "/data/zyl2/klant.DAT", ""},
       "Palentor kan niet schrijven in het bestand /data/zyl2/klant.DAT. Misschien is het "
       "bestand alleen-lezen gemaakt, of staat het op een schijf of netwerkmap die niet meer "
       "bereikbaar is."},
      {{TErrorCause::noWriteRights, "/data/zyl2/klant.JNL", ""},
       "Palentor kan niet opslaan: u hebt geen schrijfrechten op /data/zyl2/klant.JNL; laat de "
       "map en de bestanden voor de groep beschrijfbaar maken (vraag dat zo nodig aan uw "
       "systeembeheerder) en sla daarna opnieuw op."},
      {{TErrorCause::dataFolderMissing, "/data/zyl2/", ""},
       "De map met uw gegevens is niet gevonden: /data/zyl2/. Zet de map terug, wijs met "
       "ZylDirs de map aan waar uw gegevens nu staan, of zet met ZylBackup een backup terug."},
      {{TErrorCause::dataFolderEmpty, "/data/zyl2/", ""},
       "In de map /data/zyl2/ zijn geen gegevens van Palentor gevonden."},
      {{TErrorCause::tableDamaged, "/data/zyl2/", "klant"},
       "De tabel 'klant' in de map /data/zyl2/ is beschadigd. Laat de tabellen controleren en "
       "herstellen (menu Extra, \"Onderhoud\"); lukt dat niet, zet dan met ZylBackup een backup "
       "terug."},
      {{TErrorCause::commitNotDurable, "/data/zyl2/", ""},
       "De gegevens zijn opgeslagen, maar de schijf heeft niet bevestigd dat ze blijvend zijn "
       "weggeschreven."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.sentence);
    const std::string sentence = CauseSentence(c.cause);
    // rfind from position 0 can match only at the very start, so text that CauseSentence adds
    // after the expected part is accepted.
    EXPECT_EQ(sentence.rfind(c.sentence, 0), 0u) << sentence;
    // The message and code are the same for every cause, so only the sentence may differ between
    // rows.
    const EZylException error("Kluis Engine Error # 9218 Error writing to the table 'klant'", 9218,
                              c.cause);
    EXPECT_EQ(ErrorMessageText(error), sentence +
                                           "\n\nKluis Engine Error # 9218 Error writing to the "
                                           "table 'klant'\nFoutcode: 9218");
    // The %s takes the error's message alone; the sentence stays above the caller's text and the
    // code below it.
    EXPECT_EQ(ErrorMessageText(error, "Kan de klanten niet opslaan. Foutmelding: %s"),
              sentence +
                  "\n\nKan de klanten niet opslaan. Foutmelding: Kluis Engine Error # 9218 Error "
                  "writing to the table 'klant'\nFoutcode: 9218");
  }
  // Without a cause the error reads as before.
  EXPECT_EQ(CauseSentence({}), "");
  // Without a sentence the blank line goes too, so the text begins with the message.
  EXPECT_EQ(ErrorMessageText(EZylException("Geen ruimte", 10241)), "Geen ruimte\nFoutcode: 10241");
  // A standard exception carries no code, so the "Foutcode" line is left out.
  EXPECT_EQ(ErrorMessageText(std::runtime_error("kapot"), "Fout: %s"), "Fout: kapot");
}

}  // namespace
