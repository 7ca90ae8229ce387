/*
 * Exercises how the company area's tree shows the shares of a clipboard profile: first the text of
 * a single node, then a whole window over a small tree of places. The fixture stores two places in
 * the database and a profile with three works in the shared store. The window reads both, and
 * selecting a work row rewrites the tree texts and the total. Since the store and the current
 * company feed the window, they must be set up before it is created.
 */
#include "companies/ClipBoard.h"
#include "tests/shell/ShellFixture.h"

#include "components/DrawGridEx.h"
#include "data/MOPSession.h"
#include "data/RiskClipBoard.h"
#include "data/TreeData.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

using namespace gui_testing;

TEST(ClipboardNodeText, ShowsTheOwnShareInFullAndTheSummedOneRounded)
{
    // The expected texts use a decimal comma, so the Polish locale has to be the default before
    // any number is formatted.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const struct {
        double own, summed;
        const char* text;
    } cases[] = {{0, 0, "Hala"},
                 {0, -1, "Hala"},
                 {1.0 / 3, 0, "Hala - [33,3333333333333%]"},
                 {0, 0.5, "Hala - [0%][50%]"},
                 {0.25, 1.0 / 3, "Hala - [25%][33,33%]"}};
    // A node without positive shares shows just its name, and a summed share of -1 counts as none.
    // The second bracket appears only for a positive sum, and then the own share is written even
    // when it is 0, as in "[0%][50%]".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTreeData node;
        node.Nazwa = "Hala";
        node.Udz_mop = c.own;
        node.Udz_branch = c.summed;
        EXPECT_EQ(clipboardNodeText(node), QString::fromUtf8(c.text));
    }
}

class ClipboardProfile : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        firm = addFirm("Zakład");
        // Both places form one chain under node 1, the root: the hall gets id 3 and becomes the
        // parent of the workplace, id 4. The works below refer to these ids, so the order of the
        // two calls matters.
        addPlace(1, 1, "Hala spawalni");       // 3
        addPlace(3, 2, "Stanowisko spawacza"); // 4
        main->CurrentFirmId = firm;
        auto* profile = new TClipBoardProfil();
        profile->Nazwa = "Spawacz";
        profile->Works.resize(3);
        profile->Works[0].Opis = "Spawanie łukowe";
        profile->Works[0].Udz_pzp = 1.0 / 3;
        // Place 99 has no row in the tree, so this work holds one share that can be shown and one
        // that cannot.
        profile->Works[0].Places = {place(4, 1.0 / 3), place(99, 0.2)};
        profile->Works[1].Opis = "Szlifowanie";
        profile->Works[1].Udz_pzp = 0.5;
        profile->Works[1].Places = {place(3, 0.5)};
        profile->Works[2].Opis = "Przerwa";
        // The three work shares, 1/3 + 1/2 + 1/6, add up to 1, which the window shows as "100,0
        // %".
        profile->Works[2].Udz_pzp = 1.0 / 6;
        store->ClipBoard->Profil = profile;
    }

    static TClipBoardMop place(int id, double share)
    {
        TClipBoardMop mop;
        mop.Id_mop = id;
        mop.Udz_mop = share;
        return mop;
    }

    void addPlace(int parent, int level, const QString& name)
    {
        // The row's own id is not set here, so it follows from the order in which places are
        // added. The session is local and ends with the call, before a window reads the table.
        TMOPSession places(firm, false);
        places.Table->Append();
        places.Table->FieldByName("Id_premop")->SetAsInteger(parent);
        places.Table->FieldByName("Poziom")->SetAsInteger(level);
        places.Table->FieldByName("Nazwa")->SetAsString(name);
        places.Table->Post();
    }

    // The texts of the company's area: the root, the hall and the workplace.
    static QStringList areaTexts(TView_ClipBoard* window)
    {
        // Follows the first child at both levels, so the tree must already be loaded with the hall
        // and the workplace in it.
        const QStandardItem* root = window->MopModel->item(0);
        const QStandardItem* hall = root->child(0);
        return {root->text(), hall->text(), hall->child(0)->text()};
    }

    void clickRow(TView_ClipBoard* window, int row)
    {
        window->DrawPzp->setRow(row);
        window->DrawPzpClick();
    }

    int firm = 0;
};

TEST_F(ClipboardProfile, MarksThePlacesOfTheSelectedWorkAndClearsThePrevious)
{
    auto* window = new TView_ClipBoard(main.get());
    showWindow(window);
    EXPECT_EQ(window->EProfil->text(), "Spawacz");
    EXPECT_EQ(window->DrawPzp->FGetCell(1, 1)->Text, "33,3 %");
    EXPECT_EQ(window->LPzpRazem->text(), "100,0 %");
    // The workplace's 1/3 rises into the hall and the root as a summed share rounded to two
    // decimals. Place 99 adds nothing; with its 0.2 the total would read 53,33%.
    EXPECT_EQ(areaTexts(window),
              (QStringList{"Teren przedsiębiorstwa - [0%][33,33%]", "Hala spawalni - [0%][33,33%]",
                           "Stanowisko spawacza - [33,3333333333333%]"}));
    EXPECT_EQ(window->LUdzialRazem->text(), "33,33%");
    saveScreenshot(window, qEnvironmentVariable("RISK_WINDOW_PNG", folder.path()) + "/View_ClipBoard.png");
    // The hall now has an own share of 50%, which counts in the root's sum but not in its own, so
    // the hall shows one bracket. The workplace loses the text of the previous work.
    clickRow(window, 2);
    EXPECT_EQ(areaTexts(window),
              (QStringList{"Teren przedsiębiorstwa - [0%][50%]", "Hala spawalni - [50%]", "Stanowisko spawacza"}));
    EXPECT_EQ(window->LUdzialRazem->text(), "50%");
    // Selecting the same work again must not add its shares a second time.
    clickRow(window, 2);
    EXPECT_EQ(window->LUdzialRazem->text(), "50%");
    // The third work has no places, so the marks are removed and the total returns to 0%.
    clickRow(window, 3);
    EXPECT_EQ(areaTexts(window), (QStringList{"Teren przedsiębiorstwa", "Hala spawalni", "Stanowisko spawacza"}));
    EXPECT_EQ(window->LUdzialRazem->text(), "0%");
    window->EProfil->clear();
    typeText(window->EProfil, "Spawacz żółty");
    EXPECT_EQ(store->ClipBoard->Profil->Nazwa, "Spawacz żółty");
}

TEST_F(ClipboardProfile, AnEmptyClipboardOpensBlankAndNoCompanyGivesTheLoadersError)
{
    delete store->ClipBoard->Profil;
    // The deleted profile must not stay reachable, because the window looks at this pointer when
    // it opens.
    store->ClipBoard->Profil = nullptr;
    auto* window = new TView_ClipBoard(main.get());
    showWindow(window);
    EXPECT_TRUE(window->EProfil->text().isEmpty());
    EXPECT_EQ(window->MopModel->rowCount(), 0);
    window->close();
    processEvents();

    store->ClipBoard->Profil = new TClipBoardProfil();
    main->CurrentFirmId = -1;
    BoxResponder boxes;
    // The message comes up while the window is being created or shown, so the answer has to be
    // registered first.
    boxes.expect("Błąd LoadMopTree: Błędne parametry wejściowe");
    window = new TView_ClipBoard(main.get());
    showWindow(window);
    EXPECT_TRUE(boxes.satisfied());
}
