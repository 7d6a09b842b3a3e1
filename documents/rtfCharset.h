// Windows code page 1252, the character set of RTF's \'xx escapes: the
// documents' Dutch characters and the euro sign go through it both ways.
#pragma once

#include <QChar>

// The character of a cp1252 byte. Bytes that the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control character of the same
// number, as Windows maps them, so every byte has a character and back.
char16_t Cp1252ToUnicode(unsigned char byte);
// The cp1252 byte of a character; -1 when the code page lacks it.
int UnicodeToCp1252(char16_t ch);
