/*
 * Holds the arithmetic of working time shares: reading typed percentages, rounding, the 100 %
 * limit, and the sums kept in the place tree. Typed text goes through ShareFromText, and both the
 * check while typing and the value stored are built on its result. In the tree, a change at one
 * node is carried as a delta up the Parent chain, so the sums stay right without a recount.
 */
#include "workplaces/ShareRules.h"

#include "data/TreeData.h"
#include "platform/system/NumberFormat.h"

#include <QLocale>

#include <cmath>

double RoundTo(double value, int digits)
{
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    const double lower = std::floor(scaled);
    const double fraction = scaled - lower;
    // A tie in decimal terms lies within the binary noise of the product.
    const double noise = std::max(1.0, std::fabs(scaled)) * 1e-9;
    double rounded;
    // For 2.675 to two decimals the product is slightly below 267.5, yet within the noise, so it
    // counts as a tie: 267 is odd, the result is 2.68. Plain rounding would give 2.67.
    if (std::fabs(fraction - 0.5) <= noise)
        rounded = std::fmod(std::fabs(lower), 2.0) == 0.0 ? lower : lower + 1.0;
    else
        rounded = std::round(scaled);
    return rounded / scale;
}

int ShareTag(double share)
{
    return static_cast<int>(std::trunc(static_cast<float>(share * 100000.0)));
}

double ShareFromTag(int tag)
{
    return tag * 0.00001;
}

bool ShareKeyAccepted(const QString& text, int caret, QChar key)
{
    const QString separator = QLocale().decimalPoint();
    if (QString(key) == separator)
        return !text.contains(separator);
    if (!key.isDigit())
        return false;
    // p is the position just after the separator, or 0 without one, when digits are not limited.
    // "12,34" has p 3 and size 5, below 6, so a third decimal fits; at the end of "12,345" a digit
    // is refused.
    const int p = text.indexOf(separator) + 1;
    return p == 0 || caret <= p || text.size() < p + 3;
}

double ShareFromText(const QString& text)
{
    double value = 0.0;
    if (!textToFloat(text, value))
        value = 0.0;
    // "33.333" becomes 0.33333 and is kept as 0.3333.
    return RoundTo(value * 0.01, 4);
}

bool ShareExceeds(double others, double share)
{
    // Rounding the sum first keeps binary noise just above 1 from counting as an excess.
    return RoundTo(others + share, 4) > 1.0;
}

double ShareToStore(const QString& text, double others)
{
    if (text.isEmpty())
        return 0.0;
    const double share = ShareFromText(text);
    // With 0.8 taken by others, "30" would reach 1.1, so 0.2 is stored.
    return others + share > 1.0 ? RoundTo(1.0 - others, 4) : share;
}

ShareCheck CheckShareText(const QString& text, double others)
{
    // Empty text disables OK but raises no excess, so clearing the edit brings up no message.
    if (text.isEmpty())
        return {};
    const double share = ShareFromText(text);
    ShareCheck check;
    check.okEnabled = share != 0.0;
    if (ShareExceeds(others, share)) {
        check.okEnabled = false;
        check.exceeds = true;
    }
    return check;
}

QString SharePercentText(double share)
{
    return floatToText(share * 100.0);
}

QString PlaceNodeText(const TTreeData& node)
{
    QString text = node.Nazwa + " - [" + SharePercentText(node.Udz_mop) + "%]";
    if (node.Udz_branch > 0.0)
        text += "[" + formatFloat("0.##", node.Udz_branch * 100.0) + "%]";
    return text;
}

void AddToAncestors(TTreeData& node, double delta)
{
    // Starts at the parent; the node's own branch sum is left to the caller.
    for (TTreeData* up = node.Parent; up; up = up->Parent)
        up->Udz_branch += delta;
}

void ApplyLoadedPlaceShare(TTreeData& node, int linkId, double share)
{
    node.Id_mpprofil = linkId;
    node.Udz_mop = share;
    if (node.Parent)
        node.Udz_branch += share;
    AddToAncestors(node, share);
}

void ChangePlaceShare(TTreeData& node, double oldShare, double newShare)
{
    node.Udz_mop = newShare;
    // A negative branch sum is a marker, not an amount, and must not be shifted. Going from 0.2 to
    // 0.5 adds 0.3 here and to each ancestor.
    if (node.Udz_branch >= 0.0)
        node.Udz_branch += newShare - oldShare;
    AddToAncestors(node, newShare - oldShare);
}
