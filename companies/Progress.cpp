/*
 * Turns the import's phase numbers and positions into a caption and a percentage bar. SetPhase
 * picks the caption, SetMax starts a new scale at zero, and SetPosition measures against that
 * scale, so SetMax has to come before the positions it governs. All three end in refresh. Finish
 * unlocks the window and closes it.
 */
#include "companies/Progress.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

TView_Progress::TView_Progress(QWidget* owner) : FormBase(owner)
{
    buildUi();
    placeOnMainWindow(0);
}

void TView_Progress::buildUi()
{
    setObjectName("View_Progress");
    setWindowTitle("Import przedsiębiorstwa...");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(429, 56);
    QFont bold = font();
    bold.setBold(true);
    Label1 = new QLabel("Przygotowanie danych do importu przedsiębiorstwa...", this);
    Label1->setObjectName("Label1");
    Label1->setFont(bold);
    Label1->setGeometry(8, 6, 413, 16);
    CGauge1 = new QProgressBar(this);
    CGauge1->setObjectName("CGauge1");
    CGauge1->setRange(0, 100);
    CGauge1->setValue(0);
    CGauge1->setGeometry(8, 28, 413, 20);
    CGauge1->setStyleSheet("QProgressBar { background: #ffffe1; border: 1px solid gray; text-align: center; }"
                           "QProgressBar::chunk { background: #87ceeb; }");
}

QString TView_Progress::PhaseCaption(int phase)
{
    static const char* const captions[] = {
        "Zakładanie nowej firmy...",
        "Kopiowanie plików nowej firmy...",
        "Uzupełnianie globalnej bazy pracy i zadań pracowników (PZP) ...",
        "Uzupełnianie globalnej bazy zagrożeń...",
        "Uzupełnianie globalnej bazy działań ograniczających ryzyko (DOR) ...",
        "Uzupełnianie kategorii DOR...",
        "Odwzorowywanie połączeń zagrożeń i DOR ...",
        "Uzupełnianie tabeli z wskaźnikami NDS/NDN ...",
        "Finalizowanie i uspójnianie baz ...",
        "Uzupełnianie globalnej bazy kategorii zagrożeń ...",
        "Uzupełnianie globalnej bazy zagrożeń o nowe opisy i karty charakterystyk...",
        "Odwzorowanie połączeń zagrożeń z kategoriami...",
        "Odwzorowanie połączeń zagrożeń z opisami i kartami...",
    };
    // Phases count from 1 and the array from 0: phase 1 reads captions[0], phase 13 captions[12].
    // The bound has to change together with the array.
    return phase >= 1 && phase <= 13 ? QString::fromUtf8(captions[phase - 1]) : QString();
}

void TView_Progress::SetPhase(int phase)
{
    Phase = phase;
    const QString caption = PhaseCaption(phase);
    if (!caption.isEmpty())
        Label1->setText(caption);
    refresh();
}

void TView_Progress::SetMax(double maximum)
{
    // A zero maximum would make SetPosition divide by zero, so it becomes 1.
    Maximum = maximum == 0 ? 1.0 : maximum;
    CGauge1->setValue(0);
    refresh();
}

void TView_Progress::SetPosition(double position)
{
    Position = position;
    // With Maximum 200, position 50 gives 25; a fraction is cut off.
    CGauge1->setValue(int(position / Maximum * 100));
    refresh();
}

void TView_Progress::refresh()
{
    // repaint draws at once, where update would wait for the event loop that the running import
    // holds up.
    if (isVisible())
        repaint();
}

void TView_Progress::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

void TView_Progress::Finish()
{
    // canClose returns this flag, so it has to be set before close is called.
    m_closing = true;
    close();
}
