/*
 * Reads the global store's alias and folder before overwriting them, so nested pairs unwind
 * correctly in reverse order.
 */
#include "converter/StorePair.h"

#include "data/RiskStore.h"

StorePair::StorePair(const QString& alias, const QString& folder)
    : m_alias(RiskStore->AliasName), m_folder(RiskStore->CurrentDir)
{
    RiskStore->AliasName = alias;
    RiskStore->CurrentDir = folder;
}

StorePair::~StorePair()
{
    RiskStore->AliasName = m_alias;
    RiskStore->CurrentDir = m_folder;
}
