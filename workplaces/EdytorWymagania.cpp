/*
 * A rich text editor for the requirements kept as bytes in a profile. LoadWymagania fills the
 * document from them and SaveWymagania writes it back as RTF, while text files are a side path
 * that leaves the profile alone. Zapisano decides whether closing asks a question: a change of the
 * document sets it to 0 through textChanged, so code that loads or reformats has to set or restore
 * it afterwards. Caret moves run UpdateToolbar, which keeps the buttons, size box and status bar
 * in step with the text.
 */
#include "workplaces/EdytorWymagania.h"

#include "data/NazwaOpis.h"
#include "data/RiskStore.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/TextFile.h"
#include "platform/word/RtfReader.h"
#include "platform/word/RtfWriter.h"
#include "workplaces/EdytorWymaganiaFormatDate.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString fileFilter = QStringLiteral("Pliki tekstowe (*.txt);;Tekst sformatowany (*.rtf)");

// Text that is not valid UTF-8 is read as Windows-1250. For example, a lone byte B3, which is ł in
// Windows-1250, cannot start a UTF-8 character and causes the fallback. The decoding runs on
// conversion to QString, so hasError must be asked after it.
QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? fromWindows1250(bytes) : text;
}

} // namespace

// Bytes that open like RTF but cannot be read as such are shown as plain text, markup included.
// The trimmed copy serves only the test of the opening; readRtf gets the bytes unchanged.
void LoadRequirements(const QByteArray& stored, QTextDocument* into)
{
    if (stored.trimmed().startsWith("{\\rtf") && readRtf(stored, into))
        return;
    into->setPlainText(decodeText(stored));
}

bool IsRtfFile(const QString& path)
{
    return QFileInfo(path).suffix().compare("rtf", Qt::CaseInsensitive) == 0;
}

// LoadWymagania needs the editor made by buildUi, so the order matters. OtwartoPlik at 0 makes
// Otwrzzpliku1Click ask before a file replaces the text.
TViewEdytorWymagania::TViewEdytorWymagania(QWidget* owner, TNazwaOpis* profile)
    : FormBase(owner, FormKind::MdiChild), Profil(profile)
{
    setObjectName("ViewEdytorWymagania");
    setWindowTitle("Edytor wymagań dotyczących stanowiska pracy");
    buildUi();
    resize(900, 520);
    placeOnMainWindow(100);
    LoadWymagania();
    OtwartoPlik = 0;
}

// The bar must already have its layout. Qt flips a checkable button before clicked fires, so a
// command that reads isChecked sees the new state.
QToolButton* TViewEdytorWymagania::addTool(QWidget* bar, const char* name, const QString& hint, const QString& text,
                                           const std::function<void()>& command, bool checkable)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setText(text);
    button->setCheckable(checkable);
    bar->layout()->addWidget(button);
    connectCommand(button, &QToolButton::clicked, [command] { command(); });
    return button;
}

void TViewEdytorWymagania::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* bar1 = new QWidget(this);
    bar1->setLayout(new QHBoxLayout);
    bar1->layout()->setContentsMargins(0, 0, 0, 0);
    auto* bar2 = new QWidget(this);
    bar2->setLayout(new QHBoxLayout);
    bar2->layout()->setContentsMargins(0, 0, 0, 0);
    REEditor = new QTextEdit(this);
    REEditor->setObjectName("REEditor");
    REEditor->setAcceptRichText(true);

    addTool(bar1, "Zapisz1", "Zapisz tekst", "Zapisz", [this] { SaveWymagania(); });
    addTool(bar1, "Zapiszdopliku1", "Zapisz tekst do pliku", "Do pliku", [this] { Zapiszdopliku1Click(); });
    addTool(bar1, "Otwrzzpliku1", "Otwórz tekst z pliku", "Z pliku", [this] { Otwrzzpliku1Click(); });
    addTool(bar1, "Wytnij2", "Wytnij do schowka", "Wytnij", [this] { REEditor->cut(); });
    addTool(bar1, "Kopiuj2", "Kopiuj do schowka", "Kopiuj", [this] { REEditor->copy(); });
    addTool(bar1, "Wklej2", "Wklej ze schowka", "Wklej", [this] { REEditor->paste(); });
    addTool(bar1, "Jednzmian1", "Cofnij zmiany", "Cofnij", [this] { REEditor->undo(); });
    addTool(bar1, "Wszystkiewprowadzonezmiany1", "Wszystkie wprowadzone zmiany", "Cofnij wszystko",
            [this] { Wszystkiewprowadzonezmiany1Click(); });
    addTool(bar1, "Usu1", "Wyczyść całą zawartość edytora", "Wyczyść", [this] { Usu1Click(); });
    addTool(bar1, "Znajd1", "Znajdź", "Znajdź", [this] { Znajd1Click(); });
    addTool(bar1, "Zamie1", "Zamień", "Zamień", [this] { Zamie1Click(); });
    addTool(bar1, "Dategodzin1", "Wstaw datę / godzinę", "Data", [this] { Dategodzin1Click(); });
    addTool(bar1, "ToolButton7", "Pomoc", "?", [this] { ToolButton7Click(); });
    SpeedButton1 =
        addTool(bar1, "SpeedButton1", "Wymagania wzorcowe", "Wymagania wzorcowe", [this] { SpeedButton1Click(); });
    static_cast<QHBoxLayout*>(bar1->layout())->addStretch();
    addTool(bar1, "ToolButton24", "Zamknij", "Zamknij", [this] { close(); });

    addTool(bar2, "Czcionka2", "Czcionka", "Czcionka", [this] { Czcionka2Click(); });
    ComboBox1 = new QComboBox(bar2);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setToolTip("Wybierz rozmiar czcionki");
    ComboBox1->setEditable(true);
    ComboBox1->addItems({"8", "10", "12", "14", "18", "24", "26", "28", "36", "48", "72"});
    ComboBox1->setCurrentText("10");
    bar2->layout()->addWidget(ComboBox1);
    connectCommand(ComboBox1, &QComboBox::textActivated, [this] { ComboBox1Select(); });
    // The command holds the address of the button's member, not its value, because the member is
    // assigned only when addTool returns, after the command was built. A click merges a format
    // with a single property, so bold leaves colour and size as they are, in the selection or in
    // the text typed next.
    auto charFormat = [this](const std::function<void(QTextCharFormat&, bool)>& set, QToolButton** button) {
        return [this, set, button] {
            QTextCharFormat format;
            set(format, (*button)->isChecked());
            REEditor->mergeCurrentCharFormat(format);
        };
    };
    ToolButton1 =
        addTool(bar2, "ToolButton1", "Pogrubienie tekstu", "B",
                charFormat([](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); },
                           &ToolButton1),
                true);
    ToolButton2 = addTool(bar2, "ToolButton2", "Pochylenie tekstu", "I",
                          charFormat([](QTextCharFormat& f, bool on) { f.setFontItalic(on); }, &ToolButton2), true);
    ToolButton3 = addTool(bar2, "ToolButton3", "Podkreślenie tekstu", "U",
                          charFormat([](QTextCharFormat& f, bool on) { f.setFontUnderline(on); }, &ToolButton3), true);
    addTool(bar2, "ToolButton5", "Kolor czcionki", "Kolor", [this] { ToolButton5Click(); });
    ToolButton13 = addTool(
        bar2, "ToolButton13", "Wyrównanie tekstu do lewej", "Lewo", [this] { setAlignment(Qt::AlignLeft); }, true);
    ToolButton14 = addTool(
        bar2, "ToolButton14", "Wyśrodkowanie tekstu", "Środek", [this] { setAlignment(Qt::AlignHCenter); }, true);
    ToolButton15 = addTool(
        bar2, "ToolButton15", "Wyrównanie tekstu do prawej", "Prawo", [this] { setAlignment(Qt::AlignRight); }, true);
    Wypunktowanie2 = addTool(
        bar2, "Wypunktowanie2", "Wypunktowanie", "Punkty", [this] { Wypunktowanie2Click(); }, true);
    static_cast<QHBoxLayout*>(bar2->layout())->addStretch();
    auto* suggestion = createSuggestionButton(bar2);
    bar2->layout()->addWidget(suggestion);

    SBPanel = new QStatusBar(this);
    SBPanel->setObjectName("SBPanel");
    SBPanel->setSizeGripEnabled(false);
    LWiersz = new QLabel("Wiersz", SBPanel);
    LKolumna = new QLabel("Kolumna", SBPanel);
    LWiersz->setMinimumWidth(150);
    LKolumna->setMinimumWidth(150);
    SBPanel->addWidget(LWiersz);
    SBPanel->addWidget(LKolumna);

    layout->addWidget(bar1);
    layout->addWidget(bar2);
    layout->addWidget(REEditor, 1);
    layout->addWidget(SBPanel);

    buildPopupMenu();
    REEditor->installEventFilter(this);
    connectCommand(REEditor, &QTextEdit::textChanged, [this] { Zapisano = 0; });
    connectCommand(REEditor, &QTextEdit::cursorPositionChanged, [this] { UpdateToolbar(); });
}

void TViewEdytorWymagania::buildPopupMenu()
{
    PMGlobal = new QMenu(this);
    PMGlobal->setObjectName("PMGlobal");
    auto add = [this](QMenu* menu, const QString& text, const std::function<void()>& command) {
        connectCommand(menu->addAction(text), &QAction::triggered, [command] { command(); });
    };
    add(PMGlobal, "Kopiuj", [this] { REEditor->copy(); });
    add(PMGlobal, "Wytnij", [this] { REEditor->cut(); });
    add(PMGlobal, "Wklej", [this] { REEditor->paste(); });
    add(PMGlobal->addMenu("Wklej specjalnie"), "Data \\ godzina", [this] { Dategodzin1Click(); });
    PMGlobal->addSeparator();
    add(PMGlobal, "Czcionka", [this] { Czcionka2Click(); });
    // With this policy PMGlobal replaces the editor's own menu. The point arrives in viewport
    // coordinates, so the viewport has to map it to the screen.
    REEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connectCommand(REEditor, &QWidget::customContextMenuRequested,
                   [this](const QPoint& at) { PMGlobal->popup(REEditor->viewport()->mapToGlobal(at)); });
}

bool TViewEdytorWymagania::eventFilter(QObject* watched, QEvent* event)
{
    // The paragraph at the caret gets its margins whenever the editor takes focus.
    if (watched == REEditor && event->type() == QEvent::FocusIn)
        SetIndents();
    return FormBase::eventFilter(watched, event);
}

// Also serves as the way back to the last saved text. Zapisano is set after the document is
// filled, since the filling clears it through textChanged.
void TViewEdytorWymagania::LoadWymagania()
{
    HourglassCursor hourglass;
    REEditor->setEnabled(false);
    if (Profil)
        LoadRequirements(*Profil->Wymagania, REEditor->document());
    Zapisano = 1;
    REEditor->setEnabled(true);
}

// The result is RTF whatever form the bytes had before, so a plain text becomes RTF at its first
// save.
void TViewEdytorWymagania::SaveWymagania()
{
    HourglassCursor hourglass;
    REEditor->setEnabled(false);
    if (Profil)
        *Profil->Wymagania = writeRtf(*REEditor->document());
    Zapisano = 1;
    REEditor->setEnabled(true);
}

// Cancel keeps the window open, Yes saves first, and No falls to the default branch, which drops
// the changes.
bool TViewEdytorWymagania::canClose()
{
    if (Zapisano != 0)
        return true;
    switch (askYesNoCancel("Czy zapisać zmodyfikowane dane?", "Zapisywanie danych ...", MsgIcon::Question, this)) {
    case MsgAnswer::Cancel: return false;
    case MsgAnswer::Yes: SaveWymagania(); return true;
    default: return true;
    }
}

void TViewEdytorWymagania::InsertAtCaret(const QString& text)
{
    // At the caret, so the line keeps its formats.
    REEditor->textCursor().insertText(text);
}

void TViewEdytorWymagania::UpdateToolbar()
{
    const QTextCursor cursor = REEditor->textCursor();
    const Qt::Alignment alignment = cursor.blockFormat().alignment();
    // Left means neither centred nor right, so justified paragraphs and those without an alignment
    // of their own show as left.
    ToolButton13->setChecked(!(alignment & (Qt::AlignHCenter | Qt::AlignRight)));
    ToolButton14->setChecked(alignment & Qt::AlignHCenter);
    ToolButton15->setChecked(alignment & Qt::AlignRight);
    Wypunktowanie2->setChecked(cursor.currentList() != nullptr);
    // Blocks and positions count from 0, the display from 1. A block is a whole paragraph, so
    // wrapped lines add no rows.
    LWiersz->setText("Wiersz : " + QString::number(cursor.blockNumber() + 1));
    LKolumna->setText("Kolumna : " + QString::number(cursor.positionInBlock() + 1));
    const QTextCharFormat format = cursor.charFormat();
    // Text without a size of its own reports 0 and takes the document's default. Rounding matches
    // the whole numbers in the list: 11.6 gives 12, which is found, while 11 is missing there and
    // blanks the box.
    const double points =
        format.fontPointSize() > 0 ? format.fontPointSize() : REEditor->document()->defaultFont().pointSizeF();
    const int size = qRound(points);
    const int index = ComboBox1->findText(QString::number(size));
    const QSignalBlocker quiet(ComboBox1);
    if (index >= 0)
        ComboBox1->setCurrentIndex(index);
    else
        ComboBox1->setCurrentIndex(-1);
    ToolButton1->setChecked(format.fontWeight() >= QFont::Bold);
    ToolButton2->setChecked(format.fontItalic());
    ToolButton3->setChecked(format.fontUnderline());
}

// The merge touches only the margins, but it fires textChanged. The flag is put back so that
// merely entering the editor does not lead to the question on closing.
void TViewEdytorWymagania::SetIndents()
{
    const unsigned char kept = Zapisano;
    QTextBlockFormat format;
    format.setLeftMargin(10);
    format.setRightMargin(10);
    REEditor->textCursor().mergeBlockFormat(format);
    Zapisano = kept;
}

// The caret does not move, so the toolbar is refreshed here. This also makes the three buttons act
// as a group: a click on "Lewo" in a left-aligned paragraph unchecks the button, and the refresh
// checks it again.
void TViewEdytorWymagania::setAlignment(Qt::Alignment alignment)
{
    REEditor->setAlignment(alignment);
    UpdateToolbar();
}

void TViewEdytorWymagania::Dategodzin1Click()
{
    openWindow(
        this, [&] { return new TViewEdytorWymaganiaFormatDate(this); }, FailureBox::Named);
}

void TViewEdytorWymagania::Usu1Click()
{
    // clear drops the undo history too, so afterwards only the saved text can be brought back, by
    // reloading it.
    if (askYesNo("Czy usunąć całą zawartość edytora?", "Usuwanie tekstu ...", MsgIcon::Question, this))
        REEditor->clear();
}

void TViewEdytorWymagania::Czcionka2Click()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, REEditor->currentFont(), this);
    if (!ok)
        return;
    QTextCharFormat format;
    format.setFont(font);
    REEditor->mergeCurrentCharFormat(format);
    UpdateToolbar();
}

// The box accepts typed text: "abc" and "0" change nothing, while "13" works although the list
// lacks it.
void TViewEdytorWymagania::ComboBox1Select()
{
    bool ok = false;
    const int size = ComboBox1->currentText().toInt(&ok);
    if (!ok || size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(size);
    REEditor->mergeCurrentCharFormat(format);
}

void TViewEdytorWymagania::ToolButton5Click()
{
    const QColor colour = QColorDialog::getColor(REEditor->textColor(), this);
    if (colour.isValid())
        REEditor->setTextColor(colour);
}

void TViewEdytorWymagania::Wypunktowanie2Click()
{
    QTextCursor cursor = REEditor->textCursor();
    if (Wypunktowanie2->isChecked()) {
        cursor.createList(QTextListFormat::ListDisc);
    } else if (QTextList* list = cursor.currentList()) {
        // Only the caret's paragraph leaves the list. The block format is read after the removal,
        // because an earlier copy would still name the list and put the paragraph back. The
        // removal passes the list's indent on to the paragraph, hence the reset to 0.
        list->remove(cursor.block());
        QTextBlockFormat format = cursor.blockFormat();
        format.setIndent(0);
        cursor.setBlockFormat(format);
    }
}

// A path without the rtf suffix gets plain UTF-8 text, so formatting is left out. Zapisano stays
// as it is, because a copy in a file does not update the profile.
void TViewEdytorWymagania::SaveToFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray bytes = IsRtfFile(path) ? writeRtf(*REEditor->document()) : REEditor->toPlainText().toUtf8();
    writeFileAtomically(path, bytes);
}

// The bytes are read before the editor is cleared, so a file that cannot be opened leaves the text
// alone. Zapisano ends at 0, as the profile still holds its old text.
void TViewEdytorWymagania::OpenFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorBox("Nie można otworzyć pliku " + QDir::toNativeSeparators(path), "Błąd", this);
        return;
    }
    const QByteArray bytes = file.readAll();
    REEditor->clear();
    if (IsRtfFile(path))
        readRtf(bytes, REEditor->document());
    else
        REEditor->setPlainText(decodeText(bytes));
    SetIndents();
    OtwartoPlik = 1;
    Zapisano = 0;
}

// A missing suffix is taken from the chosen filter and then selects the format in SaveToFile:
// "notes" with the RTF filter becomes "notes.rtf". A typed suffix is kept, so "notes.v2" is
// written as plain text.
void TViewEdytorWymagania::Zapiszdopliku1Click()
{
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, "Zapisz dokument ...", QString(), fileFilter, &filter);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += filter.contains("rtf") ? ".rtf" : ".txt";
    SaveToFile(path);
}

void TViewEdytorWymagania::Otwrzzpliku1Click()
{
    // The question is asked until a file has been opened in this window; OpenFile then sets
    // OtwartoPlik.
    if (!OtwartoPlik
        && !askYesNo("Każdorazowe otwarcie pliku powoduje wyczyszczenie zawartości edytora. \nCzy chcesz kontynuować?",
                     "Edytor ...", MsgIcon::Question, this))
        return;
    OpenFile(QFileDialog::getOpenFileName(this, QString(), QString(), fileFilter));
}

void TViewEdytorWymagania::Wszystkiewprowadzonezmiany1Click()
{
    LoadWymagania();
}

// The search starts after the selection, or at the top when nothing is selected. A hit becomes the
// selection, so repeated calls walk on: in "ab ab", "ab" is selected at 0 to 2, then at 3 to 5,
// and the third call returns false without wrapping round.
bool TViewEdytorWymagania::FindNext(const QString& text)
{
    if (text.isEmpty())
        return false;
    QTextCursor from = REEditor->textCursor();
    if (!from.hasSelection())
        from.movePosition(QTextCursor::Start);
    const QTextCursor hit = REEditor->document()->find(text, from, QTextDocument::FindCaseSensitively);
    if (hit.isNull())
        return false;
    REEditor->setTextCursor(hit);
    REEditor->ensureCursorVisible();
    REEditor->setFocus();
    return true;
}

// Each search goes on behind the inserted text, so a replacement that contains the searched text
// is not found again: "a" to "aa" in "aba" gives "aabaa" and returns 2. The edit block makes the
// whole run one undo step.
int TViewEdytorWymagania::Replace(const QString& text, const QString& with, bool all)
{
    if (text.isEmpty())
        return 0;
    int count = 0;
    QTextCursor from(REEditor->document());
    QTextCursor edit(REEditor->document());
    edit.beginEditBlock();
    for (;;) {
        QTextCursor hit = REEditor->document()->find(text, from, QTextDocument::FindCaseSensitively);
        if (hit.isNull())
            break;
        hit.insertText(with);
        REEditor->setTextCursor(hit);
        from = hit;
        ++count;
        if (!all)
            break;
    }
    edit.endEditBlock();
    REEditor->ensureCursorVisible();
    return count;
}

void TViewEdytorWymagania::Znajd1Click()
{
    Zamie1Click();
}

// The dialog is built on first use and later only hidden, so the entered texts are still there
// next time. It is not modal, so the editor can be used beside it. The fields belong to the
// dialog, which keeps the pointers in the commands valid.
void TViewEdytorWymagania::Zamie1Click()
{
    if (!m_findDialog) {
        auto* dialog = new QDialog(this, Qt::Tool);
        dialog->setObjectName("ReplaceDialog1");
        dialog->setWindowTitle("Znajdź i zamień");
        auto* grid = new QGridLayout(dialog);
        auto* what = new QLineEdit(dialog);
        what->setObjectName("EFind");
        auto* with = new QLineEdit(dialog);
        with->setObjectName("EReplace");
        grid->addWidget(new QLabel("Znajdź:", dialog), 0, 0);
        grid->addWidget(what, 0, 1);
        grid->addWidget(new QLabel("Zamień na:", dialog), 1, 0);
        grid->addWidget(with, 1, 1);
        auto* next = new QPushButton("Znajdź następny", dialog);
        auto* one = new QPushButton("Zamień", dialog);
        auto* every = new QPushButton("Zamień wszystko", dialog);
        auto* cancel = new QPushButton("Anuluj", dialog);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {next, one, every, cancel})
            buttons->addWidget(b);
        grid->addLayout(buttons, 2, 0, 1, 2);
        connectCommand(next, &QPushButton::clicked, [this, what] { FindNext(what->text()); });
        connectCommand(one, &QPushButton::clicked, [this, what, with] { Replace(what->text(), with->text(), false); });
        connectCommand(every, &QPushButton::clicked, [this, what, with] { Replace(what->text(), with->text(), true); });
        connectCommand(cancel, &QPushButton::clicked, [dialog] { dialog->hide(); });
        m_findDialog = dialog;
    }
    m_findDialog->move(10, 10);
    m_findDialog->show();
}

void TViewEdytorWymagania::ToolButton7Click()
{
    // The editor's own page; topic 1004 tells what requirements are.
    RiskStore->ShowHelp(15, 1005);
}

// Unlike ToolButton7Click, this one names the help file to open.
void TViewEdytorWymagania::SpeedButton1Click()
{
    RiskStore->ShowHelp(15, 11000, "RISKWYMAGANIA.HLP");
}
