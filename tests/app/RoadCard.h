#pragma once

#include "tests/app/RoadDriver.h"

#include <QString>

// Where the first program folder's road leaves its screenshots, card PDF and document.
QString roadFolder();
// Closes the card's preview and the wizard under it.
RoadTask closeCard(RoadDriver& road, QWidget* preview);
