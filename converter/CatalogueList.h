#pragma once

#include "platform/system/SortKey.h"

#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <utility>

// An old id (as the old column renders it) to the new key. A lookup misses for a key that was
// never converted.
using TIdMap = QHash<QString, int>;

// A sorted list of owned records keyed by a text compared without regard to letter case; the
// first record of a key wins and the order of the list is the order in which it is written.
template <typename T>
class CatalogueList {
public:
    using Key = std::pair<SortKey, QString>;

    static Key keyOf(const QString& text) { return {polishSortKey(text), text.toUpper()}; }

    // False, and the record dropped, when the key is already present.
    bool add(const QString& text, std::unique_ptr<T> record)
    {
        return m_items.try_emplace(keyOf(text), std::move(record)).second;
    }
    T* find(const QString& text) const
    {
        const auto it = m_items.find(keyOf(text));
        return it == m_items.end() ? nullptr : it->second.get();
    }
    bool contains(const QString& text) const { return find(text) != nullptr; }

    template <typename F>
    void forEach(F&& visit) const
    {
        for (const auto& [key, record] : m_items)
            visit(*record);
    }

private:
    std::map<Key, std::unique_ptr<T>> m_items;
};
