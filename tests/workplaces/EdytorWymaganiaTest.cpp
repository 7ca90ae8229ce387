/*
 * Exercises the rich text editor for a profile's requirements, from formatting and storage to
 * search, date insertion, the context menu and files. The editor is opened on the fixture's
 * TNazwaOpis, and SaveWymagania() puts the text into its Wymagania field as RTF.
 * LoadRequirements() is the way back, and it also accepts plain text stored without RTF. Most
 * checks of formatting find a word in the document and look at its character format.
 */
#include "PlacesFixture.h"

#include "data/NazwaOpis.h"
#include "platform/system/TextFile.h"
#include "platform/word/RtfReader.h"
#include "workplaces/EdytorWymagania.h"
#include "workplaces/EdytorWymaganiaFormatDate.h"

#include <QFile>
#include <QFontDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

using namespace gui_testing;

class EdytorWymaganiaTest : public PlacesFixture {
protected:
    TViewEdytorWymagania* open()
    {
        auto* editor = new TViewEdytorWymagania(&owner, &profile);
        showWindow(editor);
        return editor;
    }
    // Selects the first match, so that a format command that follows applies to that word alone. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    static void selectWord(QTextEdit* edit, const QString& word)
    {
        QTextCursor hit = edit->document()->find(word);
        ASSERT_FALSE(hit.isNull()) << word.toStdString();
        edit->setTextCursor(hit);
    }
    RecordingOwner owner;
    TNazwaOpis profile;
    QTemporaryDir files;
};

// Sets bold, a colour and a bullet on separate words, so a format lost or spread on the way
// through RTF can be told apart.
TEST_F(EdytorWymaganiaTest, FormattedPolishTextRoundTripsThroughTheRecord)
{
    auto* editor = open();
    editor->REEditor->setPlainText("Wymagania: żółć i źdźbło\nPunkt pierwszy\nKoniec");
    selectWord(editor->REEditor, "żółć");
    click(editor->ToolButton1);
    selectWord(editor->REEditor, "źdźbło");
    editor->REEditor->setTextColor(QColor(200, 0, 0));
    selectWord(editor->REEditor, "Punkt");
    editor->Wypunktowanie2->setChecked(true);
    // Setting the check mark from code does not count as a user's click, so the handler is called
    // directly.
    editor->Wypunktowanie2Click();
    saveScreenshot(editor, RISK_TEST_OUTPUT "/ViewEdytorWymagania.png");
    editor->SaveWymagania();
    ASSERT_TRUE(profile.Wymagania->startsWith("{\\rtf"));

    // Loaded into a separate document, so what is checked below can come only from the stored
    // bytes.
    QTextDocument back;
    LoadRequirements(*profile.Wymagania, &back);
    EXPECT_EQ(back.toPlainText(), "Wymagania: żółć i źdźbło\nPunkt pierwszy\nKoniec");
    QTextCursor bold = back.find("żółć");
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    QTextCursor red = back.find("źdźbło");
    EXPECT_EQ(red.charFormat().foreground().color(), QColor(200, 0, 0));
    // Blocks count from 0: block 1 is "Punkt pierwszy", and block 2, "Koniec", must stay outside
    // the list.
    EXPECT_TRUE(back.findBlockByNumber(1).textList());
    EXPECT_FALSE(back.findBlockByNumber(2).textList());
}

// Covers empty, ASCII, Windows-1250 and UTF-8 input. The two encodings can be told apart because a
// single Windows-1250 byte for "ę" followed by "k" is not valid UTF-8.
TEST_F(EdytorWymaganiaTest, OlderPlainTextShowsAsItIs)
{
    const struct {
        QByteArray stored;
        const char* shown;
    } cases[] = {{"", ""},
                 {"Kask ochronny", "Kask ochronny"},
                 {toWindows1250("Rękawice"), "Rękawice"},
                 {QString("Buty łączone").toUtf8(), "Buty łączone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        QTextDocument doc;
        LoadRequirements(c.stored, &doc);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.shown));
    }
}

// An untouched editor closes without a question. After typing, Cancel keeps the window and its
// text, while Yes stores the text and closes.
TEST_F(EdytorWymaganiaTest, ClosingAsksOnlyAfterAChange)
{
    auto* editor = open();
    QPointer<TViewEdytorWymagania> alive(editor);
    editor->close();
    // Lets a deferred delete run before the pointer is checked.
    processEvents();
    EXPECT_TRUE(alive.isNull());

    editor = open();
    alive = editor;
    typeText(editor->REEditor, "Ś");
    {
        // Lives for this block only, so the expected box belongs to this one attempt to close.
        BoxResponder boxes;
        boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Cancel, "Zapisywanie danych ...");
        editor->close();
    }
    processEvents();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(editor->REEditor->toPlainText(), "Ś");
    {
        BoxResponder boxes;
        boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Yes, "Zapisywanie danych ...");
        editor->close();
    }
    processEvents();
    EXPECT_TRUE(alive.isNull());
    QTextDocument back;
    LoadRequirements(*profile.Wymagania, &back);
    EXPECT_EQ(back.toPlainText(), "Ś");
}

TEST_F(EdytorWymaganiaTest, FindReplaceAndTheDateAtTheCaret)
{
    auto* editor = open();
    editor->REEditor->setPlainText("kask, kask i kask");
    EXPECT_TRUE(editor->FindNext("kask"));
    EXPECT_EQ(editor->REEditor->textCursor().selectionStart(), 0);
    EXPECT_TRUE(editor->FindNext("kask"));
    // The search goes on from the last hit: the first "kask" covers 0 to 3, and after the comma
    // and space the second starts at 6.
    EXPECT_EQ(editor->REEditor->textCursor().selectionStart(), 6);
    // Upper and lower case count as different, since a lower-case "kask" is still ahead at 13.
    EXPECT_FALSE(editor->FindNext("Kask"));
    // The last hit was the second "kask", yet a single replacement changes the first one in the
    // text. The result is the number of replacements.
    EXPECT_EQ(editor->Replace("kask", "hełm", false), 1);
    EXPECT_EQ(editor->REEditor->toPlainText(), "hełm, kask i kask");
    EXPECT_EQ(editor->Replace("kask", "hełm", true), 2);
    EXPECT_EQ(editor->REEditor->toPlainText(), "hełm, hełm i hełm");

    // The date goes in at the caret and the bold word before it stays bold.
    editor->REEditor->setPlainText("Data: do dnia");
    selectWord(editor->REEditor, "Data");
    click(editor->ToolButton1);
    QTextCursor caret = editor->REEditor->textCursor();
    // Position 9 lies just before "dnia": "Data: do " takes up 0 to 8. No space is added after the
    // date, so the two run together in the result.
    caret.setPosition(9);
    editor->REEditor->setTextCursor(caret);
    editor->Dategodzin1Click();
    // The chooser is still open when the handler returns and is found as a child of the main
    // window, so no modal callback is needed.
    auto* chooser = main->findChild<TViewEdytorWymaganiaFormatDate*>();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->ListBox1->count(), 5);
    // The second of the five formats is the one with year, month and day.
    chooser->ListBox1->setCurrentRow(1);
    click(chooser->BitBtn1);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    EXPECT_EQ(editor->REEditor->toPlainText(), "Data: do " + today + "dnia");
    EXPECT_EQ(editor->REEditor->document()->find("Data").charFormat().fontWeight(), QFont::Bold);
}

TEST_F(EdytorWymaganiaTest, TheRightClickMenuPastesTheDateAndSetsTheFont)
{
    auto* editor = open();
    // Emitting the signal replaces a real right click.
    emit editor->REEditor->customContextMenuRequested(QPoint(5, 5));
    processEvents();
    QMenu* menu = editor->PMGlobal;
    ASSERT_TRUE(menu->isVisible());
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    // The indexes used below depend on this order: 3 is the entry with the submenu and 5 the font,
    // as the empty text takes up 4.
    EXPECT_EQ(texts, QStringList({"Kopiuj", "Wytnij", "Wklej", "Wklej specjalnie", "", "Czcionka"}));
    menu->close();
    QMenu* special = menu->actions()[3]->menu();
    ASSERT_TRUE(special);
    ASSERT_EQ(special->actions().size(), 1);
    EXPECT_EQ(special->actions()[0]->text(), "Data \\ godzina");
    special->actions()[0]->trigger();
    auto* chooser = main->findChild<TViewEdytorWymaganiaFormatDate*>();
    ASSERT_TRUE(chooser);
    click(chooser->BitBtn2);
    processEvents();

    editor->REEditor->setPlainText("Hełm");
    editor->REEditor->selectAll();
    // Set before the menu entry is triggered, because the font dialog is modal.
    whenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_TRUE(dialog);
        QFont font = dialog->currentFont();
        font.setPointSize(24);
        dialog->setCurrentFont(font);
        dialog->accept();
    });
    menu->actions()[5]->trigger();
    EXPECT_EQ(editor->REEditor->document()->find("Hełm").charFormat().font().pointSize(), 24);
}

TEST_F(EdytorWymaganiaTest, FilesByTheirSuffixInAnyCase)
{
    auto* editor = open();
    editor->REEditor->setPlainText("Okulary ochronne");
    selectWord(editor->REEditor, "Okulary");
    click(editor->ToolButton1);
    // The capital suffix must still select RTF.
    const QString rtf = files.filePath("Wymagania.RTF");
    const QString txt = files.filePath("wymagania.txt");
    editor->SaveToFile(rtf);
    editor->SaveToFile(txt);
    QFile rtfFile(rtf);
    ASSERT_TRUE(rtfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtfFile.readAll().startsWith("{\\rtf"));
    QFile txtFile(txt);
    ASSERT_TRUE(txtFile.open(QIODevice::ReadOnly));
    // The plain file has the text without the bold of "Okulary".
    EXPECT_EQ(QString::fromUtf8(txtFile.readAll()), "Okulary ochronne");

    // Emptied first, so the text seen after OpenFile() must have come from the file.
    editor->REEditor->clear();
    editor->OpenFile(files.filePath("brak.rtf"));
    // A file that does not exist must not count as opened.
    EXPECT_EQ(editor->OtwartoPlik, 0);
    editor->OpenFile(rtf);
    EXPECT_EQ(editor->REEditor->toPlainText(), "Okulary ochronne");
    EXPECT_EQ(editor->REEditor->document()->find("Okulary").charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(editor->Zapisano, 0);
    // A second file opens without the warning; Windows-1250 text is read as such.
    writeWindowsText(files.filePath("stary.txt"), "Ubranie robocze ze ściągaczem");
    editor->OpenFile(files.filePath("stary.txt"));
    EXPECT_EQ(editor->REEditor->toPlainText(), "Ubranie robocze ze ściągaczem");
}
