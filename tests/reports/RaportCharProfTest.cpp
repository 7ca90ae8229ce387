/*
 * Checks the report of a profile's works and of the places where they are done, from stored rows
 * to printed pages and an exported document. The fixture writes a company, a profile and its link
 * tables through the data sessions, and the helpers add works and places before a report is built
 * from the two ids. Some tests call the NeedData handlers by hand and read the controls after each
 * call; others prepare whole pages or read the exported RTF back. Works and places must be stored
 * before the report is created, since the tests add none afterwards.
 */
#include "ReportsFixture.h"

#include "data/FirmSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/NazwaOpis.h"
#include "data/Options.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QRShape.h"
#include "platform/word/RtfReader.h"
#include "platform/word/RtfWriter.h"
#include "reports/RaportCharProf.h"
#include "tests/data/StoredRows.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Company 1 with the profile Elektryk: three works, the first and the third done at places.
class CharacteristicTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The expected texts use a decimal comma, as in 50,00 %, so the locale is fixed here and
        // does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        store->Options->Date_Kind = 0;
        store->Options->Wymagania = 0;
        TFirmSession firms(false);
        firms.Table->Append();
        firms.Table->FieldByName("Nazwa")->SetAsString("Zakład Łódź");
        firms.Table->Post();
        // The id is read only after Post, when the row is stored; the sessions opened below all
        // need it.
        firm = firms.Table->FieldByName("Id_firm")->AsInteger();
        TProfSession profiles(firm, false);
        TNazwaOpis profile;
        profile.Nazwa = "Elektryk";
        profile.Opis = "Konserwacja instalacji";
        QTextDocument requirements;
        requirements.setHtml("<p><b>Uprawnienia</b> SEP do 1 kV</p>");
        *profile.Wymagania = writeRtf(requirements);
        profiles.SetNazwaOpis(profile);
        // SetNazwaOpis takes the record with no id set by the test, and the id of the stored
        // profile is read back from the same record.
        profil = profile.Id;
        // The link tables exist in every company the profiles window has seen.
        TPzpProfSession links(firm);
        TMOPPzpProfSession placeLinks(firm);
        TPzpSession works(firm);
        TMOPSession places(firm, false);
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so it is put back for the tests that
        // run after this one.
        QLocale::setDefault(QLocale::c());
        WindowFixture::TearDown();
    }

    // Stores a work and links it to the profile with its share, a fraction such as 0.5 for 50 %.
    // The result is the id of the link row, not of the work, because addPlace hangs places on the
    // link.
    int addWork(const QString& name, double share)
    {
        int id = 0;
        {
            // The inner block ends this session before the one for the links is opened; only the
            // id outlives it.
            TPzpSession works(firm);
            works.Table->Append();
            works.Table->FieldByName("Opis")->SetAsString(name);
            works.Table->Post();
            id = works.Table->FieldByName("Id_pzp")->AsInteger();
        }
        TPzpProfSession links(firm);
        links.Table->Append();
        links.Table->FieldByName("Id_profil")->SetAsInteger(profil);
        links.Table->FieldByName("Id_pzp")->SetAsInteger(id);
        links.Table->FieldByName("Udz_pzp")->SetAsFloat(share);
        links.Table->Post();
        return links.Table->FieldByName("Id_pzpprofil")->AsInteger();
    }
    void addPlace(int link, const QString& name, double share)
    {
        TMOPSession places(firm, false);
        // The leading :: is needed: inside this member the plain name would find the member itself
        // and not the free helper that stores a place.
        const int place = ::addPlace(places, 1, name);
        TMOPPzpProfSession links(firm);
        links.Table->Append();
        links.Table->FieldByName("Id_pzpprofil")->SetAsInteger(link);
        links.Table->FieldByName("Id_profil")->SetAsInteger(profil);
        links.Table->FieldByName("Id_mop")->SetAsInteger(place);
        links.Table->FieldByName("Udz_mop")->SetAsFloat(share);
        links.Table->Post();
    }
    // Three works, two of them with places; the names of the second and third wrap.
    void fillProfile(const QString& tall = QString())
    {
        const int first = addWork("Pomiary", 0.5);
        addWork("Przeglądy" + tall, 0.3);
        const int third = addWork("Naprawy" + tall, 0.2);
        // The places are added out of order on purpose of the check: Dach comes last here, yet is
        // expected before Rozdzielnia under the same work.
        addPlace(first, "Rozdzielnia", 0.25);
        addPlace(third, "Hala", 0.75);
        addPlace(first, "Dach", 0.75);
    }
    std::unique_ptr<TRaportCharakterProf> report()
    {
        // The report gets a pointer to the fixture's own member, which outlives each form a test
        // creates.
        auto form = std::make_unique<TRaportCharakterProf>(owner.get(), &profil, firm);
        return form;
    }
    // Runs a NeedData handler until it clears its flag and collects one text per row. The handler
    // is called before the text is read, so the controls hold the current row, and the call that
    // reports the end adds nothing.
    template <class Step>
    static QStringList rows(Step step, const std::function<QString()>& text)
    {
        QStringList texts;
        bool more = true;
        for (step(more); more; step(more))
            texts << text();
        return texts;
    }

    int firm = 0;
    int profil = 0;
};

} // namespace

TEST_F(CharacteristicTest, BothSectionsNumberTheWorksAsTheFirstTable)
{
    fillProfile();
    auto form = report();
    EXPECT_EQ(form->QRNazwa->Caption, "Elektryk");
    EXPECT_EQ(form->QRLFirma->Caption, "Zakład Łódź");
    EXPECT_EQ(form->QRProfil->Caption, "Nazwa profilu: Elektryk");
    EXPECT_TRUE(form->QRData->Caption.startsWith("Data wydruku : "));
    EXPECT_EQ(form->VersionText, "Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja 6.1.0.0)");
    EXPECT_EQ(form->QRWymag->PlainText().trimmed(), "Uprawnienia SEP do 1 kV");
    EXPECT_EQ(
        rows([&](bool& m) { form->DetailPzpNeedData(m); },
             [&] { return form->QRRecord->Caption + form->QRPzpOpis->Lines.join("") + " " + form->QRUdzial->Caption; }),
        QStringList({"1. Pomiary 50,00 %", "2. Przeglądy 30,00 %", "3. Naprawy 20,00 %"}));
    QStringList section;
    bool more = true;
    // The first section has been run to its end just before, and the second starts again at the
    // first work without PzpIndex being set here. The inner loop must finish the places of one
    // work before the next work is fetched.
    for (form->DetailPzp2NeedData(more); more; form->DetailPzp2NeedData(more)) {
        section << form->QRPzpOpis2->Lines.join("");
        bool place = true;
        for (form->DetailPzpMopNeedData(place); place; form->DetailPzpMopNeedData(place))
            section << form->QRPzpOpis3->Lines.join("") + " " + form->QRUdzial2->Caption;
    }
    // The second work has no place and is left out, but the third keeps its number 3 from the
    // first table.
    EXPECT_EQ(section,
              QStringList({"1. Pomiary", "Dach 75,00 %", "Rozdzielnia 25,00 %", "3. Naprawy", "Hala 75,00 %"}));
    // The terms add up to 115 steps for three works and three places, against 62 for a report with
    // neither.
    EXPECT_DOUBLE_EQ(CountWordSteps(*form), 62 + 9 + 6 + 2 + 9 + 9 + 3 + 2 + 13);
}

TEST_F(CharacteristicTest, WorksWithoutAnyPlaceSayNoData)
{
    addWork("Pomiary", 0.25);
    auto form = report();
    bool more = true;
    form->DetailPzpNeedData(more);
    EXPECT_EQ(form->QRUdzial->Caption, "25,00 %");
    // Only one row of the first section was fetched, so the list has not run out and the index is
    // set back by hand.
    form->PzpIndex = 0;
    form->DetailPzp2NeedData(more);
    ASSERT_TRUE(more);
    EXPECT_EQ(form->QRPzpOpis2->Lines, QStringList({"1. Pomiary (brak danych)"}));
    bool place = true;
    form->DetailPzpMopNeedData(place);
    EXPECT_FALSE(place);
}

// Replaces the loaded lists with hand-made ones, so the count depends only on their sizes and ids.
// One work raises 62 steps to 84, and two places for it raise that to 92.
TEST_F(CharacteristicTest, StepsOfTheDocument)
{
    const struct {
        int works;
        int places;
        double steps;
    } cases[] = {{0, 0, 62}, {1, 2, 92}, {1, 0, 84}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        TRaportCharakterProf form(owner.get(), &profil, firm);
        form.PzpList.clear();
        form.MopList.clear();
        for (int w = 0; w < c.works; ++w) {
            form.PzpList.push_back(std::make_unique<TNazwaOpis>());
            form.PzpList.back()->Id = w + 1;
        }
        for (int p = 0; p < c.places; ++p) {
            form.MopList.push_back(std::make_unique<TNazwaOpis>());
            // Id 1 is the id the first work received in the loop above.
            form.MopList.back()->Id = 1;
        }
        EXPECT_DOUBLE_EQ(CountWordSteps(form), c.steps);
    }
}

TEST_F(CharacteristicTest, TallRowsGrowOnTheirOwnAndPagesCountToTheirTotal)
{
    const QString tall = " okresowe wszystkich urządzeń i instalacji elektrycznych w halach produkcyjnych, magazynach "
                         "oraz w budynkach biurowych przedsiębiorstwa wraz z dokumentacją";
    fillProfile(tall);
    for (int i = 0; i < 30; ++i)
        addWork("Praca dodatkowa " + QString::number(i + 1), 0.0);
    auto form = report();
    QList<int> heights;
    QList<int> frames;
    bool more = true;
    // The fourth row has a short name again, so it shows that a row shrinks back to 23 after two
    // tall ones.
    for (form->DetailPzpNeedData(more); more; form->DetailPzpNeedData(more)) {
        heights << form->DetailPzp->Height;
        frames << form->PzpFrames[0]->Height;
    }
    ASSERT_GE(heights.size(), 4);
    EXPECT_EQ(heights[0], 23);
    EXPECT_GT(heights[1], 23);
    EXPECT_EQ(heights[1], heights[2]);
    // The frame is two units higher than the band it stands in.
    EXPECT_EQ(frames[2], heights[2] + 2);
    EXPECT_EQ(heights[3], 23);
    form->QuickRep1->Prepare();
    // The total is known only after a first preparation, so the pages are prepared again to print
    // it. With three pages the last one would read 3/3 and the first 1/3.
    form->PageTotal = form->QuickRep1->PageCount();
    form->QuickRep1->Prepare();
    const int pages = form->QuickRep1->PageCount();
    ASSERT_GE(pages, 2);
    const QStringList last = pageTexts(*form->QuickRep1->QRPrinter()->Page(pages));
    EXPECT_TRUE(last.contains(QString("%1/%1").arg(pages)));
    EXPECT_TRUE(last.contains("Kartę opracował"));
    EXPECT_TRUE(pageTexts(*form->QuickRep1->QRPrinter()->Page(1)).contains(QString("1/%1").arg(pages)));
    writeSample(*form->QuickRep1, "CharakterystykaProfilu");
}

TEST_F(CharacteristicTest, DocumentReadsBackWithItsTables)
{
    fillProfile();
    auto form = report();
    const QString path = folder.path() + "/charakterystyka.rtf";
    EXPECT_EQ(form->ExportWord(path), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    ASSERT_TRUE(readRtf(file.readAll(), &document));
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains("Charakterystyka profilu pracy lub stanowiska"));
    EXPECT_TRUE(text.contains("Uprawnienia SEP do 1 kV"));
    EXPECT_TRUE(text.contains("2. Przeglądy"));
    QList<QPair<int, int>> shapes;
    // Only tables directly in the root frame are listed, in document order, as rows by columns; a
    // table nested in another would not appear.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            shapes << qMakePair(table->rows(), table->columns());
    EXPECT_EQ(shapes, (QList<QPair<int, int>>{{2, 2}, {4, 3}, {2, 2}, {1, 2}, {1, 2}}));
    // A folder that is not there: nothing written, and the failure reaches the viewer.
    EXPECT_ANY_THROW(form->ExportWord(folder.path() + "/brak/charakterystyka.rtf"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/brak/charakterystyka.rtf"));
}
