/*
 * Drives the printed and exported form of the nonconformity register, from stored entries to
 * finished pages and an RTF document. The fixture writes entries to the table and opens the
 * register window on them; a TRaport_Niezgoda is then built from that window's grid and either
 * prepared page by page or exported. The last two tests go through the window's own print button
 * instead, so message boxes and the preview take part. Expected boxes have to be registered before
 * the click that raises them.
 */
#include "registers/RaportNiezgoda.h"
#include "components/DrawGridPro.h"
#include "components/QRGridEx.h"
#include "data/Dzkor.h"
#include "data/DzkorSession.h"
#include "data/Options.h"
#include "platform/report/QRPrinter.h"
#include "platform/word/RtfReader.h"
#include "registers/RejestrNiezgodnosci.h"
#include "reports/Reportviewer.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/reports/ReportsFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>

using namespace gui_testing;

class NonconformityPrint : public RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        if (!store->Options)
            store->Options = new TOptions;
        store->Options->Date_Kind = 0;
        store->ProgramNumber = 6100;
    }

    // Entries are posted before the window is created, so it finds them when it opens. Przyczyna,
    // Osoba1 and Budzet get recognisable values that must not turn up in the print. The number in
    // OpisDzialania tells rows apart, so a test can check that a given entry landed in a given
    // row.
    TViewRejestrNiezgodnosci* openWith(int entries)
    {
        TDzkorSession session(firm, false);
        for (int i = 1; i <= entries; ++i) {
            TDzkor e;
            e.TypNiezgodnosci = 1;
            e.Id_gzagr = i;
            e.Przyczyna = "Przyczyna ukryta";
            e.OpisDzialania = QString("Założyć osłonę piły nr %1 i przeszkolić pracowników").arg(i);
            e.Osoba1 = "Osoba ukryta";
            e.Budzet = 999;
            session.Table->Append();
            session.SetFields(&e, i);
            session.Table->Post();
        }
        auto* window = new TViewRejestrNiezgodnosci(main.get());
        window->show();
        processEvents();
        return window;
    }
};

TEST_F(NonconformityPrint, KeepsSevenColumnsWithTheirWidthsWhateverTheRegisterShows)
{
    TViewRejestrNiezgodnosci* w = openWith(2);
    TRaport_Niezgoda form(w, w->DzkorGrid);
    const int widths[] = {70, 310, 80, 310, 70, 90, 80};
    const QStringList headers{"Data",
                              "Typ",
                              "Poziom ryzyka",
                              "Działania",
                              "Planowany termin",
                              "Data potwierdzenia skuteczności",
                              "Wartość ryzyka po weryfikacji"};
    for (int row = 0; row < form.QRGridNiezgoda->RowCount(); ++row) {
        SCOPED_TRACE(row);
        TQRRowItem* line = form.QRGridNiezgoda->RowAt(row);
        ASSERT_EQ(line->ItemCount(), 7);
        // The last column takes what the band leaves.
        for (int item = 0; item < 6; ++item)
            EXPECT_EQ(line->Items[std::size_t(item)]->Width, widths[item]);
        // Rounding of the band may shift the remainder by one unit, hence the tolerance for the
        // last column alone.
        EXPECT_NEAR(line->Items[6]->Width, widths[6], 1);
        EXPECT_FALSE(form.QRGridNiezgoda->GetQRInCell(row, 1, 0, 0)->WordWrap);
    }
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(form.QRGridNiezgoda->GetQRInCell(0, item, 0, 0)->Text, headers[item]);
    form.QuickRep1->Prepare();
    const QStringList texts = pageTexts(*form.QuickRep1->QRPrinter()->Page(1));
    // The list is searched for a whole text item, not for a part of one, so the budget is given in
    // its full formatted form.
    EXPECT_FALSE(texts.contains("Przyczyna ukryta"));
    EXPECT_FALSE(texts.contains("Osoba ukryta"));
    EXPECT_FALSE(texts.contains("999,0 zł"));
    EXPECT_TRUE(texts.contains("Risk Score"));
    w->close();
}

TEST_F(NonconformityPrint, CountsEveryPageAgainstTheTotal)
{
    TViewRejestrNiezgodnosci* w = openWith(75);
    TRaport_Niezgoda form(w, w->DzkorGrid);
    form.QuickRep1->Prepare();
    // The total is not known until the pages have been laid out. The first Prepare yields the page
    // count, and the second prints it into each page as "1/3", "2/3" and "3/3".
    form.PageTotal = form.QuickRep1->PageCount();
    ASSERT_EQ(form.PageTotal, 3);
    form.QuickRep1->Prepare();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QStringList texts = pageTexts(*form.QuickRep1->QRPrinter()->Page(page));
        EXPECT_TRUE(texts.contains(QString("%1/3").arg(page)));
        EXPECT_TRUE(texts.contains("Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja 6.1.0.0)"));
    }
    writeSample(*form.QuickRep1, "rejestr_niezgodnosci");
    w->close();
}

TEST_F(NonconformityPrint, TheDocumentHoldsTitleMethodAndTable)
{
    TViewRejestrNiezgodnosci* w = openWith(3);
    store->Options->WydrukData = false;
    TRaport_Niezgoda form(w, w->DzkorGrid);
    const QString path = folder.path() + "/rejestr.doc";
    // An empty path is reported as 1 and a finished export as 0. The path given ends in .doc, but
    // the file is written with the extension .rtf.
    EXPECT_EQ(form.ExportWord(QString()), 1);
    EXPECT_EQ(form.ExportWord(path), 0);
    QFile file(folder.path() + "/rejestr.rtf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_FALSE(rtf.contains("Data wydruku"));
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    EXPECT_TRUE(doc.toPlainText().contains("Rejestr niezgodności i działań korygujących"));
    EXPECT_TRUE(doc.toPlainText().contains("Metoda szacowania:  Risk Score"));
    QTextTable* table = nullptr;
    // The iterator also passes plain blocks, for which currentFrame is null; qobject_cast then
    // gives null and the search goes on to the next element.
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable*>(it.currentFrame());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 7);
    // One header row and three entries. Row 2 therefore holds the second entry, and column 3 its
    // actions.
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(table->cellAt(2, 3).firstCursorPosition().block().text(),
              "Założyć osłonę piły nr 2 i przeszkolić pracowników");
    w->close();
}

TEST_F(NonconformityPrint, PrintsFromTheRegisterAfterTheSaveQuestion)
{
    TViewRejestrNiezgodnosci* w = openWith(1);
    w->DzkorGrid->setRow(1);
    boxes.expect("Czy usunąć wpis dotyczący rejestracji niezgodności i działań korygujących", MsgAnswer::Yes,
                 "Usuwanie wpisu...");
    // Deleting the entry leaves the register with an unsaved change, which is why printing asks
    // about saving first.
    click(w->BUsun);
    boxes.expect("Czy zapisać zmienione działania korygujące przed wygenerowaniem wydruku?", MsgAnswer::No,
                 "Zapis danych...");
    QString caption;
    // Queued before the click, because click returns only after the preview has been closed. The
    // callback runs in the event loop that the preview keeps going, notes the title and closes the
    // window. If no preview is visible at that moment, caption stays empty and the comparison
    // below fails.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::allWidgets())
            if (auto* viewer = qobject_cast<TQuickReportViewer*>(window); viewer && viewer->isVisible()) {
                caption = viewer->windowTitle();
                viewer->close();
            }
    });
    click(w->BDrukuj);
    EXPECT_EQ(caption, "Rejestr niezgodności i działań korygujących");
    // Answering No prints without saving, so the change is still pending and closing the window
    // asks once more.
    EXPECT_FALSE(w->Saved);
    boxes.expect("Czy zapisać zmienione działania korygujące?", MsgAnswer::No, "Zapis danych");
    w->close();
    processEvents();
}

TEST_F(NonconformityPrint, WithoutAPrinterSaysSo)
{
    TViewRejestrNiezgodnosci* w = openWith(1);
    SetPdfOutputCountsAsPrinter(false);
    // The box can be expected only on a machine without a printer; elsewhere the click would open
    // a preview and wait, so it is left out.
    if (!SystemHasPrinter()) {
        boxes.expect("Brak drukarki w systemie !!!", MsgAnswer::Ok, "Błąd Drukarki");
        click(w->BDrukuj);
    }
    // The switch outlives this test, so it is set back for the tests that follow.
    SetPdfOutputCountsAsPrinter(true);
    w->close();
}
