#include "platform/gui/FormBase.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/testing/GuiTesting.h"
#include "platform/system/Exception.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using gui_testing::BoxResponder;
using gui_testing::child;
using gui_testing::click;

namespace {

// A small editor window built the way every work window is.
class TViewProba : public FormBase {
public:
    TViewProba(QWidget* owner, int mode, FormKind kind = FormKind::Dialog) : FormBase(owner, kind)
    {
        setObjectName("ViewProba");
        auto* layout = new QVBoxLayout(this);
        ENazwa = new QLineEdit(this);
        ENazwa->setObjectName("ENazwa");
        BZapisz = new QPushButton("Zapisz", this);
        BZapisz->setObjectName("BZapisz");
        BZamknij = new QPushButton("Zamknij", this);
        BZamknij->setObjectName("BZamknij");
        layout->addWidget(ENazwa);
        layout->addWidget(BZapisz);
        layout->addWidget(createSuggestionButton());
        layout->addWidget(BZamknij);
        connectCommand(BZapisz, &TViewProba::BZapiszClick);
        connectCommand(BZamknij, &TViewProba::BZamknijClick);
        setModeCaption(mode, "Zagrożenie");
        resize(300, 200);
        placeOnMainWindow();
    }

    int Perform(int message, int code, void* pointer) override
    {
        received.append({message, code});
        if (message == WM_USER + 7)
            return *static_cast<QString*>(pointer) == "Hałas" ? 1 : 0;
        return FormBase::Perform(message, code, pointer);
    }

    void BZapiszClick()
    {
        if (ENazwa->text().isEmpty())
            throw Exception("Błąd AddZagr: Brak nazwy zagrożenia");
        setModalResult(mrOk);
    }
    void BZamknijClick() { close(); }

    bool canClose() override { return allowClose; }

    QLineEdit* ENazwa;
    QPushButton* BZapisz;
    QPushButton* BZamknij;
    bool allowClose = true;
    QList<QPair<int, int>> received;
};

class FormBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<QMainWindow>();
        main->setObjectName(mainWindowName);
        area = new QMdiArea;
        main->setCentralWidget(area);
        main->resize(1000, 700);
        main->move(40, 30);
        gui_testing::showWindow(main.get());
        setSuggestionHandler([this](QWidget* window) { suggestionsFor.append(window); });
    }
    void TearDown() override
    {
        setSuggestionHandler(nullptr);
        setMainCommandsHandler(nullptr);
        main.reset();
        gui_testing::processEvents();
        EXPECT_EQ(mainCommandLockCount(), 0);
    }

    std::unique_ptr<QMainWindow> main;
    QMdiArea* area = nullptr;
    QList<QWidget*> suggestionsFor;
};

} // namespace

TEST_F(FormBaseTest, ModeWordStandsBeforeTheCaption)
{
    const QList<QPair<int, QString>> cases{
        {emAdd, "Dodaj Zagrożenie"}, {emView, "Tylko podgląd Zagrożenie"}, {emChange, "Zmień Zagrożenie"}, {7, "Zagrożenie"}};
    for (const auto& [mode, caption] : cases) {
        SCOPED_TRACE(caption.toStdString());
        TViewProba form(main.get(), mode);
        EXPECT_EQ(form.windowTitle(), caption);
    }
}

TEST_F(FormBaseTest, MdiChildIsCentredOnTheMainWindowAndMovedUp)
{
    auto* form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    ASSERT_NE(form->subWindow(), nullptr);
    const QSize own = form->subWindow()->size();
    EXPECT_EQ(own, QSize(300, 200).grownBy(form->subWindow()->contentsMargins()));
    gui_testing::showWindow(form);
    // The main window's outer size counts, frame included.
    const QSize mainSize = main->frameGeometry().size();
    EXPECT_EQ(form->subWindow()->pos(),
              QPoint(mainSize.width() / 2 - own.width() / 2, mainSize.height() / 2 - own.height() / 2 - 100));
    form->close();
}

TEST_F(FormBaseTest, PlacementNeverGoesAboveOrLeftOfZero)
{
    main->resize(200, 150);
    auto* form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    EXPECT_EQ(form->subWindow()->pos(), QPoint(0, 0));
    delete form;
}

TEST_F(FormBaseTest, DialogIsPlacedRelativeToTheMainWindow)
{
    TViewProba form(main.get(), emAdd);
    const QPoint offset = form.frameGeometry().topLeft() - main->frameGeometry().topLeft();
    const QSize mainSize = main->frameGeometry().size();
    const QSize own = form.frameGeometry().size();
    EXPECT_EQ(offset, QPoint(mainSize.width() / 2 - own.width() / 2, mainSize.height() / 2 - own.height() / 2 - 100));
}

TEST_F(FormBaseTest, MainWindowLockIsCountedUpWhileOpenAndDownWhenClosed)
{
    QList<bool> told;
    setMainCommandsHandler([&](bool enable) { told.append(enable); });
    auto* first = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    auto* second = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    EXPECT_EQ(mainCommandLockCount(), 0);
    gui_testing::showWindow(first);
    gui_testing::showWindow(second);
    EXPECT_EQ(mainCommandLockCount(), 2);
    EXPECT_TRUE(main->isEnabled());
    click(first, "BZamknij");
    EXPECT_EQ(mainCommandLockCount(), 1);
    second->close();
    EXPECT_EQ(mainCommandLockCount(), 0);
    EXPECT_EQ(told, (QList<bool>{false, false, true, true}));
}

TEST_F(FormBaseTest, ClosingFreesTheWindowAndItsMdiFrame)
{
    QPointer<TViewProba> form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    gui_testing::showWindow(form);
    ASSERT_EQ(area->subWindowList().size(), 1);
    click(form, "BZamknij");
    gui_testing::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

TEST_F(FormBaseTest, ClosingTheMdiFrameClosesTheWindowThroughItsCloseQuery)
{
    QPointer<TViewProba> form = new TViewProba(main.get(), emAdd, FormKind::MdiChild);
    gui_testing::showWindow(form);
    form->allowClose = false;
    form->subWindow()->close();
    gui_testing::processEvents();
    ASSERT_FALSE(form.isNull());
    EXPECT_EQ(mainCommandLockCount(), 1);
    form->allowClose = true;
    form->subWindow()->close();
    gui_testing::processEvents();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(FormBaseTest, OtherOwnerIsDisabledWhileOpenAndEnabledAfter)
{
    auto* list = new TViewProba(main.get(), emView, FormKind::MdiChild);
    gui_testing::showWindow(list);
    QPointer<TViewProba> editor = new TViewProba(list, emChange, FormKind::MdiChild);
    gui_testing::showWindow(editor);
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(editor->BZapisz->isEnabled());
    EXPECT_EQ(mainCommandLockCount(), 1);
    click(editor, "BZamknij");
    gui_testing::processEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(list->isEnabled());
    list->close();
}

TEST_F(FormBaseTest, RefusedCloseKeepsTheWindowAndTheLock)
{
    auto* form = new TViewProba(main.get(), emAdd);
    gui_testing::showWindow(form);
    form->allowClose = false;
    click(form, "BZamknij");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(mainCommandLockCount(), 1);
    form->allowClose = true;
    click(form, "BZamknij");
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(FormBaseTest, SuggestionButtonAsksTheMainWindowAboutThisWindow)
{
    TViewProba form(main.get(), emAdd);
    gui_testing::showWindow(&form);
    auto* button = child<QPushButton>(&form, "BUserSugest");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Dodaj sugestię");
    click(button);
    EXPECT_EQ(suggestionsFor, (QList<QWidget*>{&form}));
}

TEST_F(FormBaseTest, ExceptionInsideACommandBecomesABoxAndTheWindowStays)
{
    BoxResponder boxes;
    boxes.expect("Błąd AddZagr: Brak nazwy zagrożenia");
    auto* form = new TViewProba(main.get(), emAdd);
    gui_testing::showWindow(form);
    click(form, "BZapisz");
    EXPECT_TRUE(boxes.satisfied());
    EXPECT_TRUE(form->isVisible());
    form->close();
}

TEST_F(FormBaseTest, ModalWindowReportsItsResultAndStaysForItsCaller)
{
    TViewProba form(main.get(), emAdd);
    gui_testing::whenModalShown([&](QWidget* modal) {
        EXPECT_EQ(modal, &form);
        EXPECT_EQ(mainCommandLockCount(), 1);
        gui_testing::typeText(form.ENazwa, "Hałas");
        click(&form, "BZapisz");
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.ENazwa->text(), "Hałas");
    EXPECT_EQ(mainCommandLockCount(), 0);

    gui_testing::whenModalShown([&](QWidget*) { form.close(); });
    EXPECT_EQ(form.ShowModal(), mrCancel);

    // A refused close keeps the modal window open until the close query allows it.
    gui_testing::whenModalShown([&](QWidget*) {
        form.allowClose = false;
        form.setModalResult(mrOk);
        EXPECT_TRUE(form.isVisible());
        form.allowClose = true;
        form.setModalResult(mrYes);
    });
    EXPECT_EQ(form.ShowModal(), mrYes);
}

TEST_F(FormBaseTest, PerformAnswersAtOnceAndThePostedMessageComesLater)
{
    TViewProba form(main.get(), emAdd);
    QString taken = "Hałas";
    EXPECT_GT(sendMessage(&form, WM_USER + 7, 0, &taken), 0);
    EXPECT_EQ(form.Perform(WM_USER + 2, 1, nullptr), 0);
    postMessage(&form, WM_USER + 10, 1);
    EXPECT_EQ(form.received.size(), 2);
    gui_testing::processEvents();
    ASSERT_EQ(form.received.size(), 3);
    EXPECT_EQ(form.received.last(), qMakePair(WM_USER + 10, 1));
}

TEST_F(FormBaseTest, EnterAndEscapeDoNotCloseTheWindow)
{
    auto* form = new TViewProba(main.get(), emAdd);
    gui_testing::showWindow(form);
    gui_testing::pressKey(form->ENazwa, Qt::Key_Return);
    gui_testing::pressKey(form->ENazwa, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    form->close();
}

TEST_F(FormBaseTest, TypedPolishTextArrivesWhole)
{
    TViewProba form(main.get(), emAdd);
    gui_testing::showWindow(&form);
    gui_testing::typeText(form.ENazwa, "Źródło hałasu: żółć, ĄĘŁŃÓŚŹŻ");
    EXPECT_EQ(form.ENazwa->text(), "Źródło hałasu: żółć, ĄĘŁŃÓŚŹŻ");
}
