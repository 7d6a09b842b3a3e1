// A test-only hook, built only with PALENTOR_AUTOMATION: with the variable
// PALENTOR_AUTOMATION naming a script, the program plays a user's walk
// through its real windows, in process, with the events a user's mouse and
// keyboard give (QTest's), and writes what happened to a log (the script's
// name + ".log", or PALENTOR_AUTOMATION_LOG). A test that starts the built
// program reads the log and what the program left on disk.
//
// The script: one command a line, its fields separated by tabs; "#" starts a
// comment. Each command waits (up to 30 seconds) until what it needs is there:
//   window <title>             the window is shown and in front; it becomes
//                              the one the next commands work in (a title
//                              ending in "*": the window whose title begins so)
//   click <name>               the widget of that object name (or a button of
//                              the action of that name) is clicked
//   press <caption>            the button with that caption is clicked
//   menu <menu> <item>...      the window's menu bar: the menu, then its item
//                              (items before the last open their sub-menu)
//   type <name> <text>         clicked into, its text selected and typed over
//   typefocus <text>           the same in the control that has the focus
//   key <name or .> <keys>     keys in QKeySequence's words ("Ctrl+W"), to the
//                              widget or (.) to the one with the focus
//   cell <grid> <col> <row>    a click in the grid's cell (a plain table's
//                              rows count from its first data row)
//   dblcell <grid> <col> <row> a double click in the grid's cell
//   cellfor <grid> <action>    the filled cells clicked in reading order until
//                              the action (by name) is enabled
//   colwidth <grid> <col> <dx> the column's right edge in the header dragged
//   expect <name> <text>       the widget shows the text
//   expect-hidden <name>       the window has a widget of that name, unseen
//   note-colwidth <grid> <col> "noted-colwidth <width>" is logged
//   expect-colwidth <grid> <col> <width>  the column is that wide (±2)
//   expect-unseen <title>      no window of that title showed in this run
//   ready <tag>                "ready <tag>" is logged
//   wait <ms>                  time passes
//   grab <file>                the window's picture is saved
// The log has "shown <title>" for each window shown, "ok <line>" for each
// command done, "fail <line>: <why>" when one could not be (the walk stops
// there) and "done" at the end.
// Thread-safety: GUI thread only.
#pragma once

// Starts the walk when the environment names a script; nothing otherwise.
void StartAutomation();
