/*
 * Builds and runs the window around the conversion: a picture with buttons at first, then a narrow
 * strip with status and progress. The constructor lays out the controls and prepares the
 * conversion, and the first showing tests the table layer. OK hands control to the conversion
 * object, which reports back through the ConversionView methods. Closing is governed by that
 * object's CloseAction: while it is 0 the window refuses to close, and otherwise the error list is
 * written and Closed is emitted.
 */
#include "converter/KonwersjaWindow.h"

#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/system/Fonts.h"
#include "platform/system/MessageSink.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

// Sizes of the full layout. FormCreate takes the strip's 35 off the height of 439, so the window
// opens 404 high.
constexpr int kWidth = 382;
constexpr int kHeight = 439;
constexpr int kStripHeight = 35;
constexpr int kButtonsHeight = 41;

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

// Our own picture: an old table turning into a new one.
QPixmap conversionPicture(const QSize& size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    background.setColorAt(1, QColor(0xd6, 0xe4, 0xf0));
    painter.fillRect(picture.rect(), background);
    painter.setRenderHint(QPainter::Antialiasing);
    // Draws a rounded box with three lines at its quarters: a box 120 high gets them 30, 60 and 90
    // below its top.
    const auto table = [&](QRect box, QColor colour) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(colour);
        painter.drawRoundedRect(box, 6, 6);
        for (int row = 1; row < 4; ++row)
            painter.drawLine(box.left(), box.top() + row * box.height() / 4, box.right(),
                             box.top() + row * box.height() / 4);
    };
    // Half the table height of 120 is taken off the middle, which centres both tables vertically.
    const int top = size.height() / 2 - 60;
    table(QRect(40, top, 110, 120), QColor(0x8a, 0x8a, 0x8a));
    table(QRect(size.width() - 150, top, 110, 120), QColor(0x2e, 0x8b, 0x57));
    painter.setPen(QPen(Qt::white, 6));
    const int middle = top + 60;
    // At a width of 382 the left table ends near 150 and the right one starts at 232, so the arrow
    // runs from 170 to 207 and keeps a gap on both sides.
    painter.drawLine(170, middle, size.width() - 175, middle);
    painter.drawLine(size.width() - 190, middle - 14, size.width() - 175, middle);
    painter.drawLine(size.width() - 190, middle + 14, size.width() - 175, middle);
    painter.setFont(boldFont(mappedFont(QStringLiteral("Arial"), 16)));
    painter.drawText(QRect(0, 20, size.width(), 40), Qt::AlignCenter, QStringLiteral("Konwersja danych"));
    return picture;
}

} // namespace

QString ConversionInformationText()
{
    return QStringLiteral("Za chwilę nastąpi konwersja danych z wcześniejszej wersji programu.\n"
                          "\n"
                          "Jeżeli podczas konwersji wystąpi błąd lub dane po konwersji będą miały\n"
                          "nieprawidłową postać:\n"
                          "- można nadal korzystać z programu w poprzedniej wersji \n"
                          "(Plik|Narzędzia|Uruchom \n"
                          "poprzednią wersję programu);\n"
                          "\n"
                          "- wskazane jest wysłanie danych pocztą elektroniczną w celu naprawy \n"
                          "(Plik|Narzędzia|Wyślij \n"
                          "dane sprzed konwersji).\n"
                          "\n"
                          "- błąd należy zgłosić do producenta (telefon kontaktowy podano w \n"
                          "Instrukcji Użytkownika);");
}

ConversionWindow::ConversionWindow(const QStringList& arguments, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_conversion(this), m_arguments(arguments)
{
    // The object outlives its closing, so the conversion it holds can still be reached through
    // Conversion() after Closed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildUi();
    FormCreate();
}

void ConversionWindow::buildUi()
{
    // Everything is placed for the full height here; FormCreate then shrinks and moves the parts
    // for the time before OK.
    setObjectName(QStringLiteral("Konwersja"));
    setWindowTitle(QStringLiteral("Konwersja danych"));
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8));
    setFixedSize(kWidth, kHeight);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kWidth, kStripHeight);
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(1, 0, 380, 16);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    Label1 = new QLabel(QStringLiteral("Status:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(boldFont(font()));
    Label1->move(3, 18);
    Label2 = new QLabel(Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(boldFont(font()));
    Label2->setGeometry(53, 18, kWidth - 56, 16);
    Label3 = new QLabel(Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    // Lies beyond the panel's width of 382, so nothing of it shows.
    Label3->move(386, 18);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(0, 0, kWidth, kHeight - kButtonsHeight);
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Panel2->rect());
    Image1->setPixmap(conversionPicture(Panel2->size()));
    RichEdit1 = new QTextEdit(Panel2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(0, 240, 377, 126);
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setPlainText(ConversionInformationText());
    // Never shown by this code, but its document is what PrintInformation prints, so the text must
    // be set all the same.
    RichEdit1->hide();

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(0, kHeight - kButtonsHeight, kWidth, kButtonsHeight);
    OK = namedButton(Panel3, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setFont(boldFont(font()));
    OK->setGeometry(176, 8, 137, 25);
    OK->setDefault(true);
    Button1 = namedButton(Panel3, QStringLiteral("Button1"), QStringLiteral("Drukuj"));
    Button1->setGeometry(116, 8, 54, 25);
    Anuluj = namedButton(Panel3, QStringLiteral("Anuluj"), QStringLiteral("Zamknij"));
    Anuluj->setGeometry(8, 8, 75, 25);

    connectGuarded(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Anuluj, &QPushButton::clicked, this, [this] { AnulujClick(); });
}

void ConversionWindow::FormCreate()
{
    // The strip stays out of sight until OK: the window is shorter by its height.
    Panel1->hide();
    // With the height at 404, the picture panel gets 363 and the button panel starts right below
    // it. The picture is drawn anew because its size has changed.
    setFixedSize(kWidth, kHeight - kStripHeight);
    Panel2->setGeometry(0, 0, kWidth, height() - kButtonsHeight);
    Image1->setGeometry(Panel2->rect());
    Image1->setPixmap(conversionPicture(Panel2->size()));
    Panel3->move(0, height() - kButtonsHeight);
    // Comes back only when the engine test fails; until then there is no button for leaving.
    Anuluj->hide();
    // The lookup has to be ready before OK, since LinkLimit searches it while the built-in limits
    // are merged.
    m_conversion.BuildNdsLookup();
}

void ConversionWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the window appears again, for instance after being
    // minimised; the engine test and its message belong to the first one only.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void ConversionWindow::FormShow()
{
    if (CheckBDE())
        return;
    showMessage(QStringLiteral("Nie można wykonać konwersji ze względu na brak BDE lub niepoprawną konfiguracje BDE.\n"
                               "Instalacja BDE jest dostępna na płycie CD-ROM programu w katalogu Narzędzia."),
                QStringLiteral("Błąd"), MsgButtons::Ok, MsgIcon::Error);
    // Without a working table layer the conversion cannot start, so OK is switched off and closing
    // becomes the way out. CloseAction must leave 0 here, or closeEvent would refuse.
    OK->setEnabled(false);
    Anuluj->show();
    m_conversion.CloseAction = 2;
}

bool ConversionWindow::CheckBDE()
{
    // Tries the real thing: creates a table in a temporary folder, writes a row, reads it back and
    // compares. The word has a letter outside ASCII, so a text encoding that loses it fails the
    // test too. An exception at any step counts as failure.
    try {
        // Declared before the table, so the table is destroyed first and the folder is removed
        // after it.
        QTemporaryDir folder;
        if (!folder.isValid())
            return false;
        TTable table;
        table.SetDirectory(folder.path());
        table.SetTableName(QStringLiteral("Proba.db"));
        table.FieldDefs = {{QStringLiteral("Id"), ftAutoInc, 0, true}, {QStringLiteral("Tekst"), ftString, 20, false}};
        table.CreateTable();
        table.Open();
        table.Append();
        table.FieldByName(QStringLiteral("Tekst"))->SetAsString(QStringLiteral("próba"));
        table.Post();
        table.First();
        const bool ok = table.FieldByName(QStringLiteral("Tekst"))->AsString() == QStringLiteral("próba");
        table.Close();
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

void ConversionWindow::closeEvent(QCloseEvent* event)
{
    // Until OK, or the engine failure, the window stays.
    if (m_conversion.CloseAction == 0) {
        event->ignore();
        return;
    }
    // Written once the close is certain and before Closed is emitted, as the program may end on
    // that signal.
    m_conversion.WriteErrorList();
    event->accept();
    emit Closed();
}

void ConversionWindow::OKClick()
{
    m_conversion.OKClick(m_arguments);
}

void ConversionWindow::PrintInformation(QPrinter& printer)
{
    printer.setDocName(QStringLiteral("Konwersja danych - informacja"));
    // Prints from the document, so it works although the text box is hidden.
    RichEdit1->document()->print(&printer);
}

void ConversionWindow::Button1Click()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintInformation(printer);
}

void ConversionWindow::AnulujClick()
{
    // Set before close(), because closeEvent checks it during that call and would ignore the event
    // at 0.
    m_conversion.CloseAction = 2;
    close();
}

void ConversionWindow::ShowStatusStrip()
{
    // Picture and buttons give way to the strip, which sits at the top, and the window shrinks to
    // 55. Hiding the buttons also keeps OK from being pressed again.
    Panel3->hide();
    Panel2->hide();
    Panel1->show();
    setFixedSize(kWidth, kStripHeight + 20);
    Repaint();
}

void ConversionWindow::SetStatus(const QString& text)
{
    // Only sets the text; a caller that wants it drawn at once follows with Repaint.
    Label2->setText(text);
}

void ConversionWindow::SetProgress(int position, int maximum)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: going to 150
    // of 200 while the maximum is still 100 would leave the bar where it was. A maximum of 0 makes
    // Qt show a busy bar instead of a share.
    ProgressBar1->setMaximum(maximum);
    ProgressBar1->setValue(position);
}

void ConversionWindow::Repaint()
{
    // Draws immediately instead of queueing a paint event as update() would, so progress shows
    // even when the event loop gets no turn.
    repaint();
}

void ConversionWindow::Close()
{
    // Passes through closeEvent like any other close, so the conversion has to set CloseAction to
    // something other than 0 first.
    close();
}
