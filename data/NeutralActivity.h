#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TZagr;

// The neutral activity: a hazard recorded for it at a place holds for every work done at that
// place and below it. Its rows in the catalogue carry the company in Id_gzagr, the template in
// Id_pzp and the group id (the first row's Id_zagr) in Id_parent; the company's inherited
// copies carry the group id too.
constexpr int NeutralWorkId = -5;
inline const QString NeutralWorkName = QStringLiteral("Czynność obojętna");

// Records templateId for the neutral activity at placeId and every place below it as one group,
// copied to the profile links at each place; pair then holds the group's first row. False when
// the place table cannot be opened (nothing is written). A failure part-way removes the group
// and is thrown on.
bool RecordNeutralGroup(int firmId, int templateId, int placeId, TZagr& pair);

// Gives each new place (first) the neutral rows of its parent place (second), as rows of the
// same groups copied to the profile links there. Parents are served before their new children;
// the rows of a parent are gathered before anything is copied.
void InheritNeutralRows(int firmId, const QList<QPair<int, int>>& newPlaces);
