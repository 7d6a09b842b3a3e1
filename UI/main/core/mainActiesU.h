// The main window's rules for its actions, without widgets: when each action
// is enabled, the questions asked before a project is deleted, delivered or
// archived (through the session's user interface), and the moves of a
// project between the three states. The window binds its actions by name.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

class TProgramSession;

class TProject;

namespace MainActies {

// What the enabling of the actions looks at.
struct TToestand {
  int tab = 0;
  TProject* project = nullptr;  // the selected row's project
  bool factuurRij = false;      // the selected row is an invoice
  bool updateLoopt = false;     // a program-update check runs
  bool sessieHeeftProjecten = false;
};

// Whether the named action (its object name) is enabled; an action without a
// rule is always enabled.
bool IsEnabled(const std::string& actie, const TToestand& toestand);

// Whether the project has documents: a rich-text letter directly in its
// folder (loose or in its archive zip), what the documents dialogs list;
// the one rule of the main window's and the archive's actions.
bool HeeftDocumenten(TProject& project);
// How many files the project's folder holds (loose or in its archive zip).
int AantalDocumenten(TProject& project);
// A rich-text document's name (".rtf" in any letter case).
bool IsRtfNaam(const std::string& naam);

// A question: caption, lines and the default answer.
struct TVraag {
  std::string caption;
  std::vector<std::string> regels;
  int standaard = 0;
};

// Empty lines when the project may be deleted; else the two lines of why not.
std::vector<std::string> WisVerbod(TProject& project);
TVraag WisVraag(TProject& project, int aantalDocumenten);
TVraag NaarOpgeleverdVraag(TProject& project);
TVraag NaarArchiefVraag(TProject& project);

// Empty when the project may move to the state; else the message.
std::string StatusVerbod(TProject& project, int state);

// Asks the question through the session's user interface (with its beep);
// whether the answer was Ja.
bool Vraag(const TVraag& vraag);

// Asks what the action asks and, on Ja, does the move: the state set and the
// project saved, or the project archived and saved. Answers whether it
// moved; a refused move has shown its message.
bool ZetProjectStatus(TProject& project, int state);
bool NaarOpgeleverd(TProject& project);
bool NaarArchief(TProgramSession& session, TProject& project);

// The update history's message when the history file is missing.
std::vector<std::string> GeenHistorieRegels();

}  // namespace MainActies
