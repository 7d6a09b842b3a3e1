// Qt's own file chooser with its columns whole: the size, kind and date of a
// file as wide as they are, the name taking the rest. Qt gives each column a
// width of its own that cuts a size to "32,...KiB" and a date to its day.
// Thread-safety: GUI thread only; installed once at start-up.
#pragma once

class QFileDialog;

// The file chooser's detail columns fitted to their texts, now and as its
// folder's files come in.
void FitFileDialogColumns(QFileDialog& dialog);

// Every file chooser of the application fitted as it opens. Installed once
// per application.
void FitFileDialogsAsTheyOpen();
