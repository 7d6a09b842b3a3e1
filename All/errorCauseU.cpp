// The sentences of the causes a user can act on.
#include "All/errorCauseU.h"

#include "All/zylFormat.h"

// Maps the kind of a failure to one complete Dutch sentence, filling in the path and, for a
// damaged table, the table name. Kinds with a sentence return straight from the switch; none falls
// out of it to the empty string. The advice on write rights comes from NoWriteRightsClause, so
// that it reads the same wherever the clause is used.
std::string CauseSentence(const TErrorCause& cause) {
  switch (cause.kind) {
    case TErrorCause::none:
      break;
    case TErrorCause::diskFull:
      return Format(
          "De schijf is vol: Palentor kan niets meer opslaan in de map %s. Maak ruimte vrij op "
          "die schijf (verwijder bijvoorbeeld oude backups of bestanden die u niet meer nodig "
          "hebt) en sla daarna opnieuw op.",
          cause.path);
    case TErrorCause::fileNotWritable:
      return Format(
          "Palentor kan niet schrijven in het bestand %s. Misschien is het bestand alleen-lezen "
          "gemaakt, of staat het op een schijf of netwerkmap die niet meer bereikbaar is. Zorg "
          "dat het bestand weer beschrijfbaar en bereikbaar is en sla daarna opnieuw op.",
          cause.path);
    case TErrorCause::noWriteRights:
      // The clause starts in lower case and has no full stop, so it fits between the colon and the
      // closing words; a capital or a stop added there would break this sentence.
      return "Palentor kan niet opslaan: " + NoWriteRightsClause(cause.path) +
             " en sla daarna opnieuw op.";
    case TErrorCause::dataFolderMissing:
      return Format(
          "De map met uw gegevens is niet gevonden: %s. Zet de map terug, wijs met ZylDirs de "
          "map aan waar uw gegevens nu staan, of zet met ZylBackup een backup terug.",
          cause.path);
    case TErrorCause::dataFolderEmpty:
      return Format(
          "In de map %s zijn geen gegevens van Palentor gevonden. Wijs met ZylDirs de map aan "
          "waar uw gegevens staan, of zet met ZylBackup een backup terug.",
          cause.path);
    case TErrorCause::tableDamaged:
      // The text names the table before the folder, so the arguments must keep that order.
      return Format(
          "De tabel '%s' in de map %s is beschadigd. Laat de tabellen controleren en "
          "herstellen (menu Extra, \"Onderhoud\"); lukt dat niet, zet dan met ZylBackup een "
          "backup terug.",
          cause.table, cause.path);
    // Here the data has been saved, so the text asks for a disk check and a copy instead of saving
    // again.
    case TErrorCause::commitNotDurable:
      return "De gegevens zijn opgeslagen, maar de schijf heeft niet bevestigd dat ze blijvend "
             "zijn weggeschreven. Controleer de schijf en maak een reservekopie.";
  }
  // Also reached by a kind without a case; leaving out a default lets compilers warn about a
  // forgotten enumerator.
  return std::string();
}

std::string NoWriteRightsClause(const std::string& path) {
  return Format(
      "u hebt geen schrijfrechten op %s; laat de map en de bestanden voor de groep beschrijfbaar "
      "maken (vraag dat zo nodig aan uw systeembeheerder)",
      path);
}
