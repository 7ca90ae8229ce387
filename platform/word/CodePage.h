#pragma once

#include <QChar>

// Single-byte Windows code pages of RTF files: \ansicpg and the font charsets name them.
// Code pages 1250 (Central European, the Polish letters) and 1252 (Western) are known;
// any other falls back to 1252, whose lower half and letters most files share.
int codePageOfCharset(int charset);

// The character of byte in code page codePage; U+FFFD where the page has a hole.
QChar decodeCodePageByte(int codePage, unsigned char byte);

// The byte of ch in code page 1250, or 0 when the page has no such character.
unsigned char encodeCp1250(QChar ch);
