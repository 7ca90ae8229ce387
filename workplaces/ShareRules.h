#pragma once

#include <QChar>
#include <QString>

class TTreeData;

// The rules of shares of working time: fractions of 1, entered as percentages, kept to four
// decimals, never summing above 100 %.

// Rounds to digits decimals with ties to the even neighbour; a tie is judged on the decimal
// digits of the value, so 0.125 to two decimals gives 0.12 although 0.125 * 100 is not exactly
// 12.5 in binary.
double RoundTo(double value, int digits);

// The works-row tag: the share in hundred-thousandths, the product taken in single precision and
// cut. Rows always come from the table, so a typed 29 % tags 29000, not the double's 28999.
int ShareTag(double share);
double ShareFromTag(int tag);

// Whether a typed key may enter a share edit holding text with the caret at caret (counted
// from 0): the locale's separator once, digits only, at most three decimals behind the caret.
bool ShareKeyAccepted(const QString& text, int caret, QChar key);

// The typed percentage as a share rounded to four decimals; text that is no number counts as 0.
double ShareFromText(const QString& text);
// Whether others plus share, rounded to four decimals, is above 100 %.
bool ShareExceeds(double others, double share);
// The share stored for the text: what is left to 1 when it would exceed, 0 for empty text.
double ShareToStore(const QString& text, double others);

// What the OK button of a share edit shows for the text: enabled, and whether the 100 % box is due.
struct ShareCheck {
    bool okEnabled = false;
    bool exceeds = false;
};
ShareCheck CheckShareText(const QString& text, double others);

// A share as its percentage text: share * 100 in the shortest general form.
QString SharePercentText(double share);

// The place tree's share marks: "Nazwa - [s%]" and, when the branch sum is above 0, "[n%]".
QString PlaceNodeText(const TTreeData& node);
// Adds delta to the branch sum of every ancestor of node.
void AddToAncestors(TTreeData& node, double delta);
// A stored place link read into the tree: the node's own share, its branch sum (not for a top
// place) and its ancestors' sums.
void ApplyLoadedPlaceShare(TTreeData& node, int linkId, double share);
// A share changed at the node from old to new: its branch sum (unless a leaf's, which is never
// shown) and its ancestors' sums follow.
void ChangePlaceShare(TTreeData& node, double oldShare, double newShare);
