#pragma once

#include "platform/system/Exception.h"

#include <QString>

#include <functional>

// The message of the Exception the action throws; empty when it throws none.
inline QString thrownText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}
