/*
 * Sets up the look and language of a Qt program and keeps exceptions from crossing Qt's event
 * loop. RiskApplication sends its events through notifyGuarded, and runGuarded does the same for a
 * single command: both catch what escapes, show it through reportCurrentException and answer
 * false, so the program goes on.
 */
#include "platform/gui/Application.h"

#include "platform/gui/MessageBoxes.h"
#include "platform/gui/SharedIcons.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// A static inside a function is built at its first use, so the title does not depend on the start
// order of other globals.
QString& titleSlot()
{
    static QString title;
    return title;
}

} // namespace

RiskApplication::RiskApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      m_qtTranslator(std::make_unique<QTranslator>()),
      m_sink(std::make_unique<GuiMessageSink>())
{
    installFontSubstitutions();
    installSharedTitleBarIcons(*this);
    // Forms of the original were laid out in 8-point MS Sans Serif.
    setFont(mappedFont(QStringLiteral("MS Sans Serif"), 8));
    installPolishQtTranslations(*m_qtTranslator);
    installMessageSink(m_sink.get());
}

RiskApplication::~RiskApplication()
{
    // A sink installed later by someone else is left in place. Its own must be taken out before
    // m_sink is destroyed, or the installed pointer would dangle.
    if (installedMessageSink() == m_sink.get())
        installMessageSink(nullptr);
}

bool RiskApplication::notify(QObject* receiver, QEvent* event)
{
    return notifyGuarded(receiver, event);
}

bool notifyGuarded(QObject* receiver, QEvent* event)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return false;
    try {
        // The qualified name skips the virtual call; a plain notify would land in
        // RiskApplication::notify and come back here without end.
        return application->QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

void setApplicationTitle(const QString& title)
{
    titleSlot() = title;
}

QString applicationTitle()
{
    // A program that sets no title has its own name on its boxes.
    return titleSlot().isEmpty() ? QCoreApplication::applicationName() : titleSlot();
}

void usePolishLocale()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

bool installPolishQtTranslations(QTranslator& translator)
{
    if (!translator.load(QStringLiteral("qt_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Qt keeps only the pointer, so the translator has to live as long as it is installed.
    QCoreApplication::installTranslator(&translator);
    return true;
}

bool acceptProgramFolder(const QString& folder, const QString& fileSystem)
{
    if (fileSystem.isEmpty())
        return true;
    messageBox("Folder programu " + folder + " leży w udziale sieciowym (" + fileSystem
                   + ").\nProgram nie pracuje na danych w udziale sieciowym, bo blokady plików bazy danych nie są tam "
                     "pewne. Wskaż folder na dysku lokalnym w zmiennej środowiska RISK_HOME.",
               QStringLiteral("Błąd"), MsgButtons::Ok, MsgIcon::Error);
    return false;
}

void reportCurrentException()
{
    messageBox(currentExceptionText(), applicationTitle(), MsgButtons::Ok, MsgIcon::Error);
}

bool runGuarded(const std::function<void()>& command)
{
    try {
        command();
        return true;
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

HourglassCursor::HourglassCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassCursor::~HourglassCursor()
{
    restore();
}

void HourglassCursor::restore()
{
    if (!m_active)
        return;
    // Qt keeps override cursors on a stack, so each guard may take off just one. The flag makes
    // the destructor do nothing after an early restore().
    m_active = false;
    QApplication::restoreOverrideCursor();
}
