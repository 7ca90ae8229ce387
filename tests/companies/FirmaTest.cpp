/*
 * Tests the dialog that adds and edits a company, from its threshold field to the saved row. An
 * owner window records the ids the dialog reports on closing, while the table's columns show what
 * was written, so both results can be compared. Id -1 with mode 0 opens a new company, and an
 * existing id with mode 2 opens a stored one. Saving is tried both through the button, which also
 * closes the dialog, and through a direct call that leaves it open.
 */
#include "companies/Firma.h"
#include "companies/WyborFirmy.h"
#include "components/DrawGridEx.h"
#include "data/SessionRows.h"
#include "tests/shell/ShellFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gui_testing;

namespace {

// An owner that records the WindowMessage::CompanyChanged messages the dialog sends when it closes.
class RecordingOwner : public FormBase {
public:
    explicit RecordingOwner(QWidget* owner) : FormBase(owner, FormKind::MdiChild) {}

protected:
    int Perform(int message, int code, void* pointer) override
    {
        // The company's id travels in the pointer argument as a plain number, not as an address,
        // so it must be converted and not dereferenced.
        if (message == WindowMessage::CompanyChanged && code == WindowMessage::CompanySaved)
            saved.append(pointerAsNumber(pointer));
        return 0;
    }

public:
    QList<int> saved;
};

} // namespace

class CompanyRecord : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        owner = new RecordingOwner(main.get());
        owner->show();
    }

    // The grid is the list of companies used to look for a taken short name; without it that
    // comparison is not made.
    TViewFirma* openRecord(int id, int mode, TDrawGridEx* grid = nullptr)
    {
        auto* dialog = new TViewFirma(owner, grid, &id, &mode);
        showWindow(dialog);
        return dialog;
    }

    void fillNames(TViewFirma* dialog, const QString& fullName, const QString& shortName)
    {
        dialog->MNazwa->setPlainText(fullName);
        // Typed text goes in at the cursor, so the old name has to be removed first.
        dialog->ENazwa->clear();
        typeText(dialog->ENazwa, shortName);
    }

    RecordingOwner* owner = nullptr;
};

TEST(ThresholdField, AcceptsANumberWithTheLocaleSeparator)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // At most three decimals and one separator pass: "1,125" is accepted, "1,1234" and "7,0,1" are
    // not. The point passes as well as the locale's comma.
    ThresholdValidator validator(nullptr);
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {{"70", true},      {"85,5", true},   {"1,125", true}, {",", true},    {"", true},
                 {"1,1234", false}, {"7,0,1", false}, {"-5", false},   {"1e3", false}, {"70.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The validator takes the text and the position by reference, so it needs variables it may
        // change.
        QString text = QString::fromUtf8(c.text);
        int position = text.size();
        EXPECT_EQ(validator.validate(text, position) == QValidator::Acceptable, c.accepted);
    }
    // A lone comma passes the validator but holds no number. Saving therefore cannot rely on the
    // validator and needs this second check.
    EXPECT_FALSE(thresholdFromText(","));
    EXPECT_DOUBLE_EQ(*thresholdFromText("85,5"), 85.5);
}

TEST_F(CompanyRecord, TheThresholdTakesThePointAndTheKeypadsKeyAsTheSeparator)
{
    TViewFirma* dialog = openRecord(-1, 0);
    for (const gui_testing::TypedNumber& number : gui_testing::typedNumbers) {
        SCOPED_TRACE(number.typed.toStdString());
        gui_testing::typeNumber(dialog->ERisk, number);
        EXPECT_EQ(dialog->ERisk->text(), number.shown);
    }
    fillNames(dialog, "Zakład Mechaniczny", "Zakład");
    // Typed with a point, shown and stored with a comma.
    gui_testing::typeNumber(dialog->ERisk, {"62.5", true, "62,5"});
    click(dialog->BOK);
    processEvents();
    EXPECT_EQ(firmColumn("Poziom").last(), "62,5"); // read back in the Polish notation
}

TEST_F(CompanyRecord, NewCompanyIsWrittenInOnePostAndReported)
{
    // An existing company gives the new record something to take over: its Haslo value is expected
    // in the new row as well.
    addFirm("Pierwsza", 1, 70, "weryfikator", "Administrator");
    TViewFirma* dialog = openRecord(-1, 0);
    EXPECT_EQ(dialog->windowTitle(), "Dodaj - Nowe przedsiębiorstwo");
    EXPECT_EQ(dialog->ERisk->text(), "70");
    // The lengths follow the columns, so a text set from code is cut too: 70 characters become 64.
    EXPECT_EQ(dialog->Edits["EKod"]->maxLength(), 10);
    EXPECT_EQ(dialog->Edits["ECity"]->maxLength(), 64);
    fillNames(dialog, "Przedsiębiorstwo Usług Żeglugowych", "PUŻ Gdańsk");
    // Every field takes no more than its column holds.
    dialog->Edits["ECity"]->setText(QString(70, QChar(0x0179)));
    EXPECT_EQ(dialog->Edits["ECity"]->text().size(), 64);
    dialog->Edits["ECity"]->setText("Gdańsk");
    // A QPointer turns null when its object is destroyed, which shows that the dialog deleted
    // itself after OK.
    QPointer<TViewFirma> alive(dialog);
    click(dialog->BOK);
    processEvents();
    EXPECT_TRUE(alive.isNull());
    ASSERT_EQ(owner->saved.size(), 1);
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"Pierwsza", "PUŻ Gdańsk"}));
    EXPECT_EQ(firmColumn("City").last(), "Gdańsk");
    EXPECT_EQ(firmColumn("Poziom").last(), "70");
    // The new company gets 0 here, although the existing one was added with 1.
    EXPECT_EQ(firmColumn("Branza").last(), "0");
    EXPECT_EQ(firmColumn("Haslo").last(), "weryfikator");
    EXPECT_EQ(firmColumn("Wersja").last(), "6100");
    // The reported id must be that of the written row, since the owner learns about the new
    // company only from this message.
    EXPECT_EQ(firmColumn("Id_firm").last(), QString::number(owner->saved.first()));
}

TEST_F(CompanyRecord, AThresholdThatIsNoNumberWritesNothing)
{
    TViewFirma* dialog = openRecord(-1, 0);
    fillNames(dialog, "Zakład", "Zakład");
    // The field lets a lone comma through, so the refusal has to come from saving.
    dialog->ERisk->setText(",");
    boxes.expect("Próg akceptowalności ryzyka musi być liczbą, na przykład 70,5.", MsgAnswer::Ok, "Informacja");
    EXPECT_FALSE(dialog->SaveFirm());
    EXPECT_EQ(firmColumn("Nazwa"), QStringList());
    // The threshold is still wrong here, yet the message is about the names: they are checked
    // first.
    boxes.expect("Pola nazwa firmy i nazwa skrócona muszą być wypełnione!", MsgAnswer::Ok, "Informacja ...");
    dialog->ENazwa->clear();
    EXPECT_FALSE(dialog->SaveFirm());
    EXPECT_EQ(firmColumn("Nazwa"), QStringList());
    dialog->ERisk->clear();
    // Clearing the field leaves "0", not an empty text.
    EXPECT_EQ(dialog->ERisk->text(), "0");
    // The dialog holds unsaved changes and asks on closing; answering No must leave the owner
    // without a report.
    boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
    dialog->close();
    processEvents();
    EXPECT_TRUE(owner->saved.isEmpty());
}

TEST_F(CompanyRecord, ShortNameTakenIsRefusedOnlyWithTheList)
{
    const int id = addFirm("Zakład Łódź");
    addFirm("Huta");
    auto* choice = new TViewWyborFirmy(main.get());
    showWindow(choice);
    // Opened with the company list, so short names are compared with its rows, ignoring case and
    // outer blanks.
    TViewFirma* dialog = openRecord(id, 2, choice->DrawFirma);
    EXPECT_EQ(dialog->windowTitle(), "Informacje o przedsiębiorstwie.");
    EXPECT_EQ(dialog->ENazwa->text(), "Zakład Łódź");
    // The company's own name, changed in case or blanks only, meets its own row.
    dialog->ENazwa->setText(" zakład łódź");
    boxes.expect("Nie można wprowadzić do bazy skróconej nazwy firmy, która już istnieje!", MsgAnswer::Ok,
                 "Informacja");
    EXPECT_FALSE(dialog->SaveFirm());
    dialog->ENazwa->setText("HUTA");
    boxes.expect("Nie można wprowadzić do bazy skróconej nazwy firmy, która już istnieje!", MsgAnswer::Ok,
                 "Informacja");
    EXPECT_FALSE(dialog->SaveFirm());
    // Deleting the dialog directly avoids close() and its question about the unsaved name.
    delete dialog;

    // Without the list the same name is accepted, and "HUTA" ends up beside "Huta".
    TViewFirma* fromMain = openRecord(id, 2);
    fromMain->ENazwa->setText("HUTA");
    EXPECT_TRUE(fromMain->SaveFirm());
    EXPECT_EQ(firmColumn("Nazwa"), QStringList({"HUTA", "Huta"}));
    delete fromMain;
}

TEST_F(CompanyRecord, SavingTheCurrentCompanyKeepsItsMethodAndRetitles)
{
    const int id = addFirm("Stara nazwa", 1, 70);
    // Makes the edited company the current one, so saving must also update the threshold in the
    // store and the main window's name and title.
    main->CurrentFirmId = id;
    main->CurrentFirmName = "Stara nazwa";
    TViewFirma* dialog = openRecord(id, 2);
    EXPECT_EQ(dialog->ERisk->text(), "70");
    dialog->ENazwa->setText("Nowa nazwa");
    dialog->ERisk->setText("85,5");
    EXPECT_TRUE(dialog->SaveFirm());
    // The dialog leaves Branza at the 1 it was added with; a new company would get 0.
    EXPECT_EQ(firmColumn("Branza"), QStringList{"1"});
    EXPECT_DOUBLE_EQ(store->Threshold, 85.5);
    EXPECT_EQ(main->CurrentFirmName, "Nowa nazwa");
    EXPECT_TRUE(main->windowTitle().endsWith(" - Nowa nazwa"));
    QPointer<TViewFirma> alive(dialog);
    // Nothing has changed since the save, so closing asks no question and reports the id once.
    dialog->close();
    processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(owner->saved, QList<int>{id});
}

TEST_F(CompanyRecord, NewCompanyClosedAtOnceAsksNothingAndReportsNothing)
{
    QPointer<TViewFirma> dialog(openRecord(-1, 0));
    // An untouched new record counts as unchanged, so Escape closes it without a question, and no
    // company is reported because none was saved.
    pressKey(dialog, Qt::Key_Escape);
    processEvents();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(owner->saved.isEmpty());
}
