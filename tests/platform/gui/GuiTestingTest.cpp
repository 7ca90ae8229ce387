/*
 * Checks the GUI test helpers themselves: a message box or modal window that a test did not plan
 * for must surface as a failure carrying its caption and text. The failing cases run inside
 * EXPECT_NONFATAL_FAILURE, which catches exactly one failure and looks for the given text in it,
 * so they pass only when the helper complains.
 */
#include "tests/support/GuiTesting.h"
#include "platform/gui/FormBase.h"
#include "platform/gui/MessageBoxes.h"

#include <QDialog>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A dialog that never agrees to close, as an editor with a failing save does.
class TViewUparty : public FormBase {
public:
    TViewUparty() : FormBase(nullptr) { setObjectName("ViewUparty"); }

protected:
    bool canClose() override { return false; }
};

} // namespace

TEST(GuiTesting, BoxNoTestScriptedFailsTheTestWithItsText)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(askYesNo("Czy usunąć zagrożenie?", "Usuwanie"), false),
                            "[Usuwanie] Czy usunąć zagrożenie?");
    EXPECT_NONFATAL_FAILURE(showMessage("Problem z odczytem pola.", "Informacja"),
                            "[Informacja] Problem z odczytem pola.");
}

TEST(GuiTesting, ModalLeftOpenByTheActionFailsTheTestAndIsClosed)
{
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog dialog;
            dialog.setWindowTitle("Wybór metody");
            gui_testing::whenModalShown([](QWidget*) {});
            dialog.exec();
        },
        "[Wybór metody] was still open");
    // TViewUparty refuses through canClose(), yet ShowModal() must still return or the test would
    // hang. It has no caption, so the expected text is its object name.
    EXPECT_NONFATAL_FAILURE(
        {
            TViewUparty form;
            gui_testing::whenModalShown([](QWidget*) {});
            form.ShowModal();
        },
        "ViewUparty");
}

TEST(GuiTesting, ModalClosedByTheActionPasses)
{
    QDialog dialog;
    // Set before exec(), which blocks in its own event loop until the dialog closes.
    gui_testing::whenModalShown([&](QWidget* modal) {
        EXPECT_EQ(modal, &dialog);
        dialog.accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}
