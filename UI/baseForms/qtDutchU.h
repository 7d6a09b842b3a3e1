// Qt's own windows in Dutch: the file, print, font and colour dialogs, the
// message boxes' buttons and the calendar speak Dutch and show Dutch dates,
// whatever the desktop's locale. Numbers the program writes to files, SQL
// and settings follow no locale either way.
// Thread-safety: GUI thread only; called once at start-up.
#pragma once

// The widgets' locale Dutch (the Netherlands) and Qt's Dutch translations
// (from Qt's translations folder) installed in the application. Answers
// whether the translations were found.
bool UseDutchForQt();
