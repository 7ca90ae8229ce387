/*
 * Fills a fixed heap table of node records from the front; records stay in it until the table
 * itself is destroyed.
 */
#include "data/TreeData.h"

#include "platform/system/Exception.h"

TSetTreeData::TSetTreeData() : m_items(std::make_unique<std::array<std::unique_ptr<TTreeData>, Capacity>>())
{
}

void TSetTreeData::Add(TTreeData* data)
{
    if (m_count >= Capacity)
        throw PlainError(QStringLiteral("Brak pamięci do utworzenia kolejnej pozycji MOP!"));
    (*m_items)[m_count].reset(data);
    ++m_count;
}

TTreeData* TSetTreeData::Get(int index) const
{
    // Tested before the range check, so a full table still answers index 15000 with record 14999.
    if (index == m_count)
        return m_count > 0 ? (*m_items)[m_count - 1].get() : nullptr;
    if (index < 0 || index >= Capacity)
        return nullptr;
    return (*m_items)[index].get();
}
