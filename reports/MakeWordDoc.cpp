/*
 * Fills an in-memory document along two routes that keep separate positions. TypeText writes at
 * the selection, in whichever view SeekView chose last, while AppendText, InsertFile and NewPage
 * ask EndRange for the end of the text anew on each call. PrepareDocument comes first: it creates
 * the wait window, without which SetStepCount sets no gauge range and Step does nothing. Most
 * writing calls also advance the gauge, so the expected count depends on which calls a writer
 * makes.
 */
#include "reports/MakeWordDoc.h"

#include "reports/WaitProges.h"

#include <QFileInfo>
#include <QFont>
#include <QProgressBar>

#include <optional>

namespace {

// An alignment outside these three gives no value, and the callers then leave the paragraph's
// alignment as it is.
std::optional<WordAlignment> wordAlignment(TAlignment alignment)
{
    switch (int(alignment)) {
    case taLeftJustify: return WordAlignment::Left;
    case taRightJustify: return WordAlignment::Right;
    case taCenter: return WordAlignment::Center;
    default: return std::nullopt;
    }
}

// Report fonts may be given in pixels; a document wants points.
double fontPoints(const QFont& font)
{
    // Qt reports a point size of -1 for a font set in pixels. The factor is 72/96, so 16 px
    // becomes 12 pt.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
}

} // namespace

TMakeDoc::TMakeDoc(QWidget* owner) : WordDocument(std::make_unique<::WordDocument>()), m_owner(owner)
{
}

TMakeDoc::~TMakeDoc()
{
    // The QPointer turns null if the window was destroyed elsewhere, so a dead window is not
    // closed again.
    if (WaitWindow)
        WaitWindow->close();
}

void TMakeDoc::PrepareDocument()
{
    if (!WaitWindow)
        WaitWindow = new TViewWaitRaport(m_owner);
    WordPageSetup& page = WordDocument->PageSetup();
    page.LeftMargin = 42.0;
    page.RightMargin = 42.0;
    WordSelection& selection = WordDocument->Selection();
    selection.Font().SetSize(10.0);
    selection.Font().SetName(QStringLiteral("Arial"));
    WordRange start = WordDocument->Content();
    start.Font().SetSize(10.0);
    start.Font().SetName(QStringLiteral("Arial"));
    start.Paragraphs().SetSpaceBefore(5.0);
    start.Paragraphs().SetSpaceAfter(4.0);
    start.Paragraphs().SetLeftIndent(2.0);
    start.Paragraphs().SetRightIndent(2.0);
}

void TMakeDoc::SetStepCount(const double& count)
{
    StepCount = count;
    // Starting at 1 matches the gauge's minimum; with a count of 50 the first Step shows 2 / 50,
    // or 4 percent.
    CurrentStep = 1.0;
    if (WaitWindow) {
        WaitWindow->Postep->setMaximum(100);
        WaitWindow->Postep->setMinimum(1);
    }
}

void TMakeDoc::Step()
{
    if (!WaitWindow)
        return;
    CurrentStep += 1.0;
    // Without an expected count there is nothing to measure against.
    if (StepCount > 0)
        WaitWindow->SetProgress(int(CurrentStep / StepCount * 100.0));
}

void TMakeDoc::SeekView(int view)
{
    if (view == 0)
        WordDocument->SetSeekView(WordSeekView::MainDocument);
    else if (view == 1)
        WordDocument->SetSeekView(WordSeekView::PrimaryFooter);
    else if (view == 2)
        WordDocument->SetSeekView(WordSeekView::PrimaryHeader);
    Step();
}

// Takes a callable instead of a font object, so the font is fetched afresh for each setting.
template <class FontOf>
void TMakeDoc::applyFont(FontOf fontOf, const QFont& font)
{
    fontOf().SetBold(font.bold());
    Step();
    fontOf().SetItalic(font.italic());
    Step();
    fontOf().SetSize(fontPoints(font));
    fontOf().SetName(font.family());
    Step();
}

void TMakeDoc::TypeText(const QString& text, TAlignment alignment, const QFont* font)
{
    if (text.isEmpty())
        return;
    WordSelection& selection = WordDocument->Selection();
    if (font)
        applyFont([&selection] { return selection.Font(); }, *font);
    if (const auto word = wordAlignment(alignment))
        selection.Paragraphs().SetAlignment(*word);
    Step();
    selection.InsertAfter(text);
    Step();
    // Collapses the selection behind the new text, so the next TypeText continues there and its
    // font does not restyle this text.
    selection.SetStart(selection.End());
}

WordRange TMakeDoc::EndRange()
{
    // The count includes the final paragraph mark: an empty document has 1 character and gives the
    // range 0 to 0.
    const int count = WordDocument->CharactersCount();
    return WordDocument->Range(count - 1, count - 1);
}

void TMakeDoc::AppendText(const QString& text, TAlignment alignment, const QFont* font)
{
    if (text.isEmpty())
        return;
    // The range grows over exactly what was inserted, whatever line ends the text carries.
    WordRange inserted = EndRange();
    // Unlike TypeText, the text goes in before its formatting, because the range is empty until
    // then.
    inserted.InsertAfter(text);
    Step();
    if (font)
        applyFont([&inserted] { return inserted.Font(); }, *font);
    if (const auto word = wordAlignment(alignment))
        inserted.Paragraphs().SetAlignment(*word);
    Step();
}

void TMakeDoc::InsertFile(const QString& path)
{
    if (QFileInfo::exists(path))
        EndRange().InsertFile(path);
}

void TMakeDoc::NewPage()
{
    EndRange().InsertBreak();
}

int TMakeDoc::SaveAs(const QString& path)
{
    WordDocument->SaveAs(::WordDocument::rtfFileName(path));
    Step();
    return 0;
}
