/*
 * Ties bands to their report and prints them. A band enters the report's list when constructed and
 * leaves it when destroyed. Printing fills the background, then draws the enabled printables in
 * the order they were added, then the frame on top. A child band stores only its parent, and the
 * parent finds it by searching the report's bands.
 */
#include "platform/report/QRBand.h"

#include "platform/report/QuickRep.h"

#include <algorithm>

TQRBand::TQRBand(TQuickRep* report, TQRBandType type) : m_report(report), m_type(type)
{
    if (m_report)
        m_report->addBand(this);
}

TQRBand::~TQRBand()
{
    // Relies on a printable's destructor taking it out of m_printables; otherwise the loop would
    // delete the same one again.
    while (!m_printables.empty())
        delete m_printables.back();
    if (m_report)
        m_report->removeBand(this);
}

void TQRBand::addPrintable(TQRPrintable* printable)
{
    m_printables.push_back(printable);
}

void TQRBand::removePrintable(TQRPrintable* printable)
{
    std::erase(m_printables, printable);
}

TQRChildBand* TQRBand::ChildBand() const
{
    if (!m_report)
        return nullptr;
    for (TQRBand* band : m_report->Bands()) {
        auto* child = dynamic_cast<TQRChildBand*>(band);
        if (child && child->ParentBand() == this)
            return child;
    }
    return nullptr;
}

int TQRBand::Width() const
{
    return m_report ? m_report->BandWidth() : 0;
}

int TQRBand::PrintedHeight() const
{
    // The largest growth counts, not the sum: in a band of Height 20, a printable of 15 that
    // prints at 40 gives 45. Starting from 0 keeps the band from shrinking.
    int growth = 0;
    for (const TQRPrintable* printable : m_printables) {
        if (printable->Enabled && printable->AutoStretch)
            growth = std::max(growth, printable->PrintedHeight() - printable->Height);
    }
    return Height + growth;
}

void TQRBand::Print(ReportCanvas& canvas, double ofsX, double ofsY)
{
    const QRectF rect(canvas.XPos(ofsX), canvas.YPos(ofsY), ReportCanvas::FromPixels(Width()),
                      ReportCanvas::FromPixels(PrintedHeight()));
    if (Color.isValid() && Color.alpha() > 0)
        canvas.FillRect(rect, Color);
    for (TQRPrintable* printable : m_printables) {
        if (printable->Enabled)
            printable->Print(canvas, ofsX, ofsY);
    }
    printFrameLines(canvas, rect, Frame);
}

void TQRBand::DoBeforePrint(bool& printBand)
{
    if (BeforePrint)
        BeforePrint(this, printBand);
}

void TQRBand::DoAfterPrint(bool printed)
{
    if (AfterPrint)
        AfterPrint(this, printed);
}

TQRChildBand::TQRChildBand(TQuickRep* report, TQRBand* parentBand) : TQRBand(report, rbChild)
{
    SetParentBand(parentBand);
}

void TQRChildBand::SetParentBand(TQRBand* parent)
{
    if (parent && parent != this) {
        // Keeps at most one child per parent, which ChildBand depends on because it returns the
        // first match.
        if (TQRChildBand* previous = parent->ChildBand(); previous && previous != this)
            previous->m_parent = nullptr;
    }
    // A band given itself as parent is detached, since following its chain would never end.
    m_parent = parent == this ? nullptr : parent;
}

TQRSubDetail::TQRSubDetail(TQuickRep* report, TQRSubDetail* master) : TQRBand(report, rbSubDetail), m_master(master)
{
}

void TQRSubDetail::NeedData(bool& moreData)
{
    // Without a callback moreData keeps the value the caller passed in.
    if (OnNeedData)
        OnNeedData(this, moreData);
}
