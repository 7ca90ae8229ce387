#pragma once

#include "platform/report/QRPrintable.h"
#include "platform/word/WordDocument.h"

#include <QPointer>
#include <QString>

#include <memory>

class QFont;
class QWidget;
class TViewWaitRaport;

// Builds one word-processor document: texts typed at the cursor of the page header or footer or
// appended to the main text with their fonts and alignments, inserted files, page breaks, and
// progress steps shown in the wait window. Writers make their tables on WordDocument directly.
// The document is built in memory and written once by SaveAs, so a failure leaves no partial file.
class TMakeDoc {
public:
    explicit TMakeDoc(QWidget* owner);
    ~TMakeDoc();
    TMakeDoc(const TMakeDoc&) = delete;
    TMakeDoc& operator=(const TMakeDoc&) = delete;

    double StepCount = 0;
    double CurrentStep = 0;
    std::unique_ptr<::WordDocument> WordDocument;
    QPointer<TViewWaitRaport> WaitWindow;
    bool Ready = true;

    // Opens the wait window and sets the page and text defaults (margins 42 pt, Arial 10 pt).
    void PrepareDocument();
    void SetStepCount(const double& count);
    // One step on the wait window's gauge; nothing before PrepareDocument or without a count.
    void Step();
    // 0 main text, 1 page footer, 2 page header; any other value leaves the view.
    void SeekView(int view);
    void TypeText(const QString& text, TAlignment alignment, const QFont* font);
    void AppendText(const QString& text, TAlignment alignment, const QFont* font);
    // A missing file inserts nothing.
    void InsertFile(const QString& path);
    void NewPage();
    // Writes the document under path (".doc" saved as ".rtf"); throws Exception naming the file
    // when it cannot be written, an earlier file then staying whole.
    int SaveAs(const QString& path);

    // The empty place before the document's final paragraph mark, where tables and texts go.
    WordRange EndRange();

private:
    // Bold, italic, then size and face of font on what fontOf gives, a step after each.
    template <class FontOf>
    void applyFont(FontOf fontOf, const QFont& font);

    QWidget* m_owner = nullptr;
};
