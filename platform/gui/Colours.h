#pragma once

#include <QColor>

// The named colours the windows and the grids are painted in.
namespace colours {
inline const QColor window{255, 255, 255};
inline const QColor windowText{0, 0, 0};
inline const QColor buttonFace{192, 192, 192};
inline const QColor buttonShadow{128, 128, 128};
inline const QColor buttonHighlight{255, 255, 255};
inline const QColor silver{192, 192, 192};
inline const QColor moneyGreen{192, 220, 192};
inline const QColor skyBlue{166, 202, 240};
inline const QColor navy{0, 0, 128};
inline const QColor green{0, 128, 0};
inline const QColor yellow{255, 255, 0};
} // namespace colours
