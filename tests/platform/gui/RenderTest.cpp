/*
 * Draws a typical work window inside the main window's MDI area and checks the result as a
 * picture. TViewZagrozenia builds labels, fields, a filled TextGrid and buttons; the test saves
 * pictures of the whole window and of the grid alone, then checks that the frames lie inside one
 * another, that the texts are shown and that each grid cell is drawn. Polish letters and long
 * texts are used throughout, so missing glyphs or bad wrapping can be seen in the saved files.
 */
#include "TextGrid.h"

#include "platform/gui/FormBase.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/Fonts.h"
#include "tests/support/DrawnWindow.h"
#include "tests/support/GuiTesting.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The build must define RISK_TEST_OUTPUT as a string literal naming the folder for the pictures.
const QString outputFolder = QStringLiteral(RISK_TEST_OUTPUT);

// Fills a grid the way a list window fills its hazards.
void fillHazards(TextGrid& grid)
{
    // Without grid lines the columns take 28 + 190 + 110 = 328 pixels and the rows 18 + 5 * 36 =
    // 198, which is less than the form's 460 by 360. The six rows are one of titles and five of
    // data.
    grid.setColCount(3);
    grid.setRowCount(6);
    grid.setColWidth(0, 28);
    grid.setColWidth(1, 190);
    grid.setColWidth(2, 110);
    grid.setDefaultRowHeight(18);
    const QStringList titles{"Lp.", "Zagrożenie", "Źródło"};
    for (int col = 0; col < 3; ++col)
        grid.setText(col, 0, titles[col]);
    const QList<QStringList> rows{
        {"Hałas przy pracy szlifierki kątowej", "Szlifierka"},
        {"Pył drewna twardego (dąb, buk)", "Obróbka drewna"},
        {"Upadek z wysokości podczas prac na rusztowaniu", "Rusztowanie"},
        {"Porażenie prądem elektrycznym", "Instalacja 230 V"},
        {"Źle oświetlone stanowisko – zmęczenie wzroku", "Oświetlenie"},
    };
    // Row 0 holds the titles, so grid row 1 shows rows[0]; column 0 gets the running number and
    // the two texts move one column to the right.
    for (int row = 1; row <= rows.size(); ++row) {
        grid.setText(0, row, QString::number(row));
        grid.setText(1, row, rows[row - 1][0]);
        grid.setText(2, row, rows[row - 1][1]);
        // Rows grow to their wrapped texts, as the program's grids make them.
        grid.setRowHeight(row, 36);
    }
    // Column 1, row 2 (the wood dust entry) becomes current, so the picture also shows a selected
    // cell.
    grid.setCurrentCell(1, 2);
}

// A form made like the program's own windows: an MDI child that builds its whole content in the
// constructor. Widgets created here without a parent become children of the form through the
// layout, which therefore has to end up holding each of them.
class TViewZagrozenia : public FormBase {
public:
    explicit TViewZagrozenia(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
    {
        setObjectName("ViewZagrozenia");
        auto* layout = new QGridLayout(this);
        layout->addWidget(new QLabel("Nazwa zagrożenia:"), 0, 0);
        auto* name = new QLineEdit("Hałas – źródło: sprężarka śrubowa");
        name->setObjectName("ENazwa");
        layout->addWidget(name, 0, 1);
        layout->addWidget(new QLabel("Stanowisko pracy:"), 1, 0);
        auto* place = new QLineEdit("Ślusarz – warsztat mechaniczny");
        layout->addWidget(place, 1, 1);
        Grid = new TextGrid;
        Grid->setObjectName("DrawZagr");
        fillHazards(*Grid);
        layout->addWidget(Grid, 2, 0, 1, 2);
        auto* buttons = new QHBoxLayout;
        // The button comes from a call the class does not define itself, and the stretch after it
        // pushes the other four to the right edge.
        buttons->addWidget(createSuggestionButton());
        buttons->addStretch();
        for (const char* text : {"Dodaj", "Zmień", "Usuń", "Zamknij"})
            buttons->addWidget(new QPushButton(QString::fromUtf8(text)));
        layout->addLayout(buttons, 3, 0, 1, 2);
        // The mode adds a word in front of this text: the frame's title is later expected to start
        // with "Zmień".
        setModeCaption(emChange, "Zagrożenia na stanowisku pracy – ślusarz");
        resize(460, 360);
        placeOnMainWindow();
    }
    TextGrid* Grid;
};

} // namespace

TEST(Render, AWorkWindowInItsFrameShowsItsFieldsButtonsAndEveryGridCell)
{
    // Fonts are set up before any widget exists, so that all of them are measured and drawn with
    // the same mapped font.
    installFontSubstitutions();
    QApplication::setFont(mappedFont("MS Sans Serif", 8));
    auto main = std::make_unique<QMainWindow>();
    // The name by which findMainWindow() recognises the main window.
    main->setObjectName(mainWindowName);
    main->setWindowTitle("Rovir iravid ozuzudaver");
    main->setCentralWidget(new QMdiArea);
    main->resize(640, 560);
    gui_testing::showWindow(main.get());
    auto* window = new TViewZagrozenia(main.get());
    gui_testing::showWindow(window);

    const QImage picture = expectPicture(main.get(), outputFolder + "/gui-test-window.png");
    expectPicture(window->Grid, outputFolder + "/gui-filled-grid.png");
    // Stops here when the form got no MDI frame, because the checks below dereference it.
    ASSERT_NE(window->subWindow(), nullptr);
    // The frame must lie wholly inside the MDI area, and the form wholly inside its frame; a part
    // sticking out would be cut off on screen.
    EXPECT_TRUE(main->centralWidget()->rect().contains(placeIn(main->centralWidget(), window->subWindow())));
    EXPECT_TRUE(placeIn(main.get(), window->subWindow()).contains(placeIn(main.get(), window)));
    expectTextsShown(window,
                     {"Nazwa zagrożenia:", "Hałas – źródło: sprężarka śrubowa",
                      "Stanowisko pracy:", "Ślusarz – warsztat mechaniczny", "Dodaj", "Zmień", "Usuń", "Zamknij"});
    EXPECT_EQ(window->subWindow()->windowTitle(), "Zmień Zagrożenia na stanowisku pracy – ślusarz");
    // All 6 * 3 = 18 cells, titles included, are looked for in the picture of the main window, not
    // in that of the grid alone.
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 3; ++col)
            expectCellDrawn(picture, main.get(), window->Grid, col, row);
    }
    window->close();
}
