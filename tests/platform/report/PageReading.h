/*
 * Copies the primitives of one kind out of a page's mixed list, in the order they were put there,
 * so that tests can check what a report printed. Both text lookups go through texts, and positions
 * stay in page dots until pixels divides them down.
 */
#pragma once

#include "platform/report/ReportPage.h"

#include <QStringList>

#include <optional>
#include <vector>

// Reading prepared pages back in tests: texts and where they stand, in layout pixels.
namespace page_reading {

inline std::vector<TextPrimitive> texts(const ReportPage& page)
{
    std::vector<TextPrimitive> result;
    for (const PagePrimitive& primitive : page.primitives) {
        if (const auto* text = std::get_if<TextPrimitive>(&primitive))
            result.push_back(*text);
    }
    return result;
}

inline QStringList textsOf(const ReportPage& page)
{
    QStringList result;
    for (const TextPrimitive& text : texts(page))
        result.append(text.text);
    return result;
}

// The whole string must match, and the first hit wins when a text stands on the page twice.
inline std::optional<TextPrimitive> findText(const ReportPage& page, const QString& text)
{
    for (const TextPrimitive& item : texts(page)) {
        if (item.text == text)
            return item;
    }
    return std::nullopt;
}

template <typename T>
std::vector<T> primitivesOf(const ReportPage& page)
{
    std::vector<T> result;
    for (const PagePrimitive& primitive : page.primitives) {
        if (const auto* item = std::get_if<T>(&primitive))
            result.push_back(*item);
    }
    return result;
}

inline double pixels(double dots)
{
    return dots / kDotsPerLayoutPixel;
}

} // namespace page_reading
