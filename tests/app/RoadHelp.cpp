#include "tests/app/RoadHelp.h"

#include "components/DrawGridEx.h"

namespace road_help {

QString cellText(TDrawGridEx* grid, int col, int row)
{
    const TCell* cell = grid->FGetCell(col, row);
    return cell ? cell->Text : QString();
}

RoadTask answered(RoadDriver& road, const char* part, const char* buttonText)
{
    co_await road.answer(part, buttonText);
    co_await road.until("the box to close", [] { return RoadDriver::shownBox() == nullptr; });
    // The box's loop returns into the command that showed it only once the road's timer is done.
    co_await road.pause(100);
}

} // namespace road_help
