#pragma once

#include "tests/app/RoadDriver.h"

#include <QString>

class TDrawGridEx;

// Small acts the later steps share.
namespace road_help {

QString cellText(TDrawGridEx* grid, int col, int row);

} // namespace road_help
