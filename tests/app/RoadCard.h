#pragma once

#include "tests/app/RoadDriver.h"

#include <QString>

#include <functional>

// The card's road, shared by both program folders.

// Where the road leaves its screenshots, the card's PDF and document, and the export file.
QString roadFolder();
// True once the file is there with something in it.
std::function<bool()> written(const QString& path);
// Answers the file dialog shown now with path (the dialog is taken to its folder and given the
// file's name, as a user does; a path ending in "/" keeps the proposed name), or gives it up
// when cancel is set.
RoadTask answerFileDialog(RoadDriver& road, const QString& path, bool cancel);
// The profile risk estimation and its summary of the first profile.
RoadTask openSummary(RoadDriver& road, QWidget** estimation, QWidget** summary);
RoadTask closeSummary(RoadDriver& road, QWidget* estimation, QWidget* summary);
// From the summary through the card wizard to the preview of the workstation card.
RoadTask openCard(RoadDriver& road, QWidget* summary, QWidget** preview, bool lookAtPages);
// Saves the card on show as a document at path.
RoadTask saveCardDocument(RoadDriver& road, QWidget* preview, const QString& path);
// Closes the card's preview and the wizard under it.
RoadTask closeCard(RoadDriver& road, QWidget* preview);
