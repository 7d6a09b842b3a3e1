// The photo form's paging without widgets: which photo comes next, which
// one stays current after a removal, and the position text. An empty list
// has no current photo (-1) and nothing to page to.
// Thread-safety: pure functions.
#pragma once

#include <string>

namespace FotoBladeren {

// -1 for an empty list; otherwise the next photo, the first after the last.
int Volgende(int index, int count);
// -1 for an empty list; otherwise the previous photo, the last before the first.
int Vorige(int index, int count);
// The photo that is current after the one at index was removed, count being
// what is left: -1 when none is left, else index or the last photo.
int NaVerwijderen(int index, int count);
// "<index + 1> / <count>": "0 / 0" for an empty list.
std::string Positie(int index, int count);
// The arrow's opacity (0..200) for the mouse at x within the left fifth of
// an image of the width; 0 outside it. The right arrow mirrors x.
int PijlDekking(int x, int breedte);

}  // namespace FotoBladeren
