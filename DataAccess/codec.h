// The BLOB codec: the bytes a stream leaves in a BLOB field and back, raw or
// as a zlib stream at the default level. An empty stream is an empty BLOB
// either way.
#pragma once

#include <string>
#include <string_view>

#include "All/zylStream.h"

// Appends the whole source (rewound first), compressed when asked, to dest;
// an empty source writes nothing.
void EncodeStream(TStream& source, TStream& dest, bool compress);
// From the source's position on: decompressed (dest emptied first) or
// copied (appended to dest). A source at its end writes nothing. Damaged
// compressed data raises EStreamError "Fout in gecomprimeerde gegevens".
void DecodeStream(TStream& source, TStream& dest, bool decompress);

// The same on bytes: what the BLOB field holds for the bytes, and back.
std::string EncodeBytes(std::string_view bytes, bool compress);
std::string DecodeBytes(std::string_view stored, bool decompress);
