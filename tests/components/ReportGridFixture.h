#pragma once

#include "components/QRGridEx.h"
#include "platform/report/QuickRep.h"

#include <QString>

// A report in layout pixels whose table band is 500 pixels wide, with helpers to fill its model.
struct GridReport {
    GridReport()
    {
        report.Units = TQRUnit::Pixels;
        report.Page.LeftMargin = report.Page.RightMargin = 146.5;
        grid = new TQRGridEx(&report);
    }

    // Row r gets items of the given cell counts, each cell one piece with a text naming its place.
    void setRow(int r, const QList<int>& cellsPerItem)
    {
        TQRRowItem* row = grid->RowAt(r);
        row->SetItemCount(int(cellsPerItem.size()));
        for (int i = 0; i < cellsPerItem.size(); ++i) {
            row->Items[std::size_t(i)]->SetCellCount(cellsPerItem[i]);
            row->Items[std::size_t(i)]->Width = 500 / int(cellsPerItem.size());
            for (int c = 0; c < cellsPerItem[i]; ++c)
                grid->GetQRInCell(r, i, c, 0)->Text = QString("w%1k%2c%3").arg(r).arg(i).arg(c);
        }
    }

    TQuickRep report;
    TQRGridEx* grid;
};
