#pragma once

#include "tests/app/RoadDriver.h"

#include <QString>

class TDrawGridEx;

// Small acts the later steps share.
namespace road_help {

QString cellText(TDrawGridEx* grid, int col, int row);
// Answers the box that says part and waits until it is gone, so its effect can be checked.
RoadTask answered(RoadDriver& road, const char* part, const char* buttonText);

} // namespace road_help
