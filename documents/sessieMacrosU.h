// The session's one macro handler: made and registered while the session
// initialises (through the session's macro hook, which this unit sets when
// it is linked in: every program and test that asks for the handler), read
// by every letter, freed with the session.
// Thread-safety: the GUI thread only.
#pragma once

class TZylSession;
class TMacrohandler;

// nullptr before the session registered its macros.
TMacrohandler* SessionMacroHandler();
// Makes the handler for the session (replacing one of an earlier session)
// and registers every macro.
void RegisterSessionMacros(TZylSession& session);
// Frees the handler when it belongs to the session.
void FreeSessionMacroHandler(TZylSession& session);
