#pragma once

#include <QString>

// The set in use as a window read its rows: its folder and the number of its load, which the
// store renews whenever other data take the set's place.
struct DataSetLoad {
    QString folder;
    quint64 number = 0;
};
