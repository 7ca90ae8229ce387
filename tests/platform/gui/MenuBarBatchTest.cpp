/*
 * Compares two identical windows, one whose menu changes are shown as they come and one whose
 * changes run inside a MenuBarBatch. Once the batch object is gone, both bars must match in
 * picture and in the geometry of each title. Every case gets a fresh pair of windows, so no change
 * carries over to the next.
 */
#include "platform/gui/MenuBarBatch.h"

#include "tests/support/GuiTesting.h"

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

std::unique_ptr<QMainWindow> windowWithMenus()
{
    auto window = std::make_unique<QMainWindow>();
    // A native bar is drawn by the system outside the window; the test needs a widget it can grab.
    window->menuBar()->setNativeMenuBar(false);
    for (const char* caption : {"&Plik", "&Metoda", "&Przedsiębiorstwo", "Schowek"})
        window->menuBar()->addMenu(QString::fromUtf8(caption));
    window->resize(500, 200);
    gui_testing::showWindow(window.get());
    return window;
}

QImage barPicture(QMainWindow& window)
{
    return window.menuBar()->grab().toImage();
}

} // namespace

TEST(MenuBarBatch, BarEndsLaidOutAsIfEveryChangeWereShownAtOnce)
{
    using Change = std::function<void(QList<QAction*>)>;
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"disabled",
         [](QList<QAction*> menus) {
             for (QAction* menu : menus)
                 menu->setEnabled(false);
         }},
        {"longer title", [](QList<QAction*> menus) { menus[0]->setText("&Plik programu i ustawienia"); }},
        {"hidden", [](QList<QAction*> menus) { menus[1]->setVisible(false); }},
        {"disabled then enabled but one",
         [](QList<QAction*> menus) {
             for (QAction* menu : menus)
                 menu->setEnabled(false);
             // Titles other than the third go off and on again, so only the end state may show:
             // menus[2] disabled, the rest enabled.
             for (QAction* menu : menus)
                 menu->setEnabled(menu != menus[2]);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto plain = windowWithMenus();
        auto batched = windowWithMenus();
        // Guards the comparison below: a difference found later can then come only from the batch.
        ASSERT_EQ(barPicture(*plain), barPicture(*batched));
        c.change(plain->menuBar()->actions());
        {
            // The inner block ends the batch before the pictures are taken.
            const MenuBarBatch batch(batched->menuBar());
            c.change(batched->menuBar()->actions());
        }
        EXPECT_EQ(barPicture(*batched), barPicture(*plain));
        for (qsizetype i = 0; i < plain->menuBar()->actions().size(); ++i)
            EXPECT_EQ(batched->menuBar()->actionGeometry(batched->menuBar()->actions()[i]),
                      plain->menuBar()->actionGeometry(plain->menuBar()->actions()[i]));
    }
}
