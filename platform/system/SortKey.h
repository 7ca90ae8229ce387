#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// The key by which the grids, the report records and the profile summary order texts: one value
// per character (the text's own length), compared with <. Each character is taken in upper case
// with the nine Polish letters folded onto their base letters (so "ŁÓDŹ" and "lodz" are equal and
// "Łopata" comes between "lina" and "mapa"); what remains is its Windows-1250 byte, unsigned, and a
// character outside that code page comes after every byte. A key that starts a longer one is first.
using SortKey = std::vector<std::uint16_t>;

SortKey polishSortKey(const QString& text);
// Appends the text's key to key: many keys in one buffer, for sorting many rows at once.
void appendPolishSortKey(const QString& text, SortKey& key);
