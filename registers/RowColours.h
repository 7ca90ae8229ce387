#pragma once

#include <QColor>

// The font colours of rows by their state: appended, changed, deleted.
namespace rowColours {
inline const QColor appended{0, 128, 0};
inline const QColor changed{0, 0, 255};
inline const QColor deleted{255, 0, 0};
} // namespace rowColours
