#pragma once

#include <QString>

// The starter set the programs ship: a data folder holding the shared catalogues and the example
// company, and the description documents of its hazards, under starter/ of the shipped folder.
namespace StarterData {

inline const QString FolderName = QStringLiteral("starter");

// A program folder is fresh while it holds no data folder of any edition ("data", "data_<n>"),
// nor what a swap of one left behind ("data_<n>.new", ".old", ".swap").
bool IsFresh(const QString& programDir);

// Writes the starter set into a fresh program folder: the data folder as dataDir, and from the
// shipped folder what lives beside the program (Links, Akty, the reference folder) where it is
// missing. Never writes over anything there. False, with the reason in error, when a copy failed.
bool Seed(const QString& programDir, const QString& dataDir, const QString& shippedDir, QString* error);

} // namespace StarterData
