#include "companies/ExportFirma.h"
#include "companies/ImportFirma.h"
#include "companies/KreatorExport.h"
#include "companies/KreatorImport.h"
#include "companies/WyborFirmy.h"
#include "tests/shell/ShellFixture.h"

#include "components/DrawGridEx.h"

#include <QAction>
#include <QMouseEvent>
#include <QPushButton>

using namespace gui_testing;

TEST(MassExportNames, BecomeFileSafeAndUnique)
{
    QSet<QString> taken;
    const struct {
        const char* name;
        int id;
        const char* file;
    } cases[] = {{"Firma A.B/C", 1, "Firma A B C"}, {"Zakład \"Łódź\"", 2, "Zakład  Łódź "},
                 {"firma a b c", 3, "firma a b c (3)"}, {"Kopia: *?<>|\\", 4, "Kopia        "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uniqueExportName(QString::fromUtf8(c.name), c.id, taken), QString::fromUtf8(c.file));
    }
}

class ExchangeCommands : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        first = addFirm("Zakład A.B");
        second = addFirm("Zakład A B");
        main->CurrentFirmId = first;
        main->CurrentFirmName = "Zakład A.B";
    }

    template <class Window>
    int openCount()
    {
        return int(main->findChildren<Window*>().size());
    }

    int first = 0;
    int second = 0;
};

TEST_F(ExchangeCommands, TheCompanyChoiceOpensBothWizardsAndExportsEveryCompany)
{
    auto* choice = new TViewWyborFirmy(main.get());
    showWindow(choice);
    choice->DrawFirma->setRow(1);
    click(choice->BExport);
    EXPECT_EQ(openCount<TView_KreatorExport>(), 1);
    EXPECT_FALSE(choice->isEnabled());
    main->findChild<TView_KreatorExport*>()->close();
    processEvents();
    click(choice->BImport);
    EXPECT_EQ(openCount<TView_KreatorImport>(), 1);
    main->findChild<TView_KreatorImport*>()->close();
    processEvents();
    EXPECT_TRUE(choice->isEnabled());

    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(choice->HiddenExport, &doubleClick);
    const QString folder = store->ProgramDir + "/Import_6100/";
    // The list is sorted: "Zakład A B" comes first and keeps the plain name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{"Zakład A B (" + QString::number(first) + ").zip", "Zakład A B.zip"}));
    TImportFirma reader;
    QString password = "x";
    reader.ReadPassword(folder + "Zakład A B.zip", password);
    EXPECT_TRUE(password.isEmpty());
    EXPECT_EQ(reader.Info.Opis, "Dane Przedsiębiorstwa");
}

TEST_F(ExchangeCommands, TheMainWindowsCommandsOpenTheWizards)
{
    main->Eksportprzedsibiorstwa1->setEnabled(true);
    main->Importprzedsibiorstwa1->setEnabled(true);
    main->Eksportprzedsibiorstwa1->trigger();
    main->Importprzedsibiorstwa1->trigger();
    processEvents();
    EXPECT_EQ(openCount<TView_KreatorExport>(), 1);
    EXPECT_EQ(openCount<TView_KreatorImport>(), 1);
}
