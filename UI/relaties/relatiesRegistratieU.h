// Puts the customer and supplier forms into the program's form registry, in the place of
// their placeholders, and lets a project's customer dialog choose from the
// customer file; the start-up calls it once.
// Thread-safety: GUI thread only.
#pragma once

void RegisterRelatieForms();
