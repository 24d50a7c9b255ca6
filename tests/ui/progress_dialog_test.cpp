/*
 * Tests the progress window that a ProgressScope opens through WidgetUserInterface. For each case
 * it finds the dialog named Progress among the top-level widgets. It checks that the Vazgec button
 * shows only for cancellable work, that cancelling stops only such work, and that the dialog is
 * gone once the scope ends.
 */
#include "data/ProgressScope.h"
#include "data/ui/WidgetUserInterface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace {

QProgressDialog *shownProgress()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->objectName() == "Progress")
            return d;
    return nullptr;
}

TEST(ProgressDialogTest, VazgecStopsCancellableWorkOnlyAndTheWindowGoesWithTheScope)
{
    const struct
    {
        bool cancellable;
        bool stopsAfterVazgec;
    } cases[] = {{true, true}, {false, false}};
    for (const auto &c : cases) {
        WidgetUserInterface ui;
        {
            // The 0 passed here sets no fixed total.
            ProgressScope progress(&ui, "Rapor hazırlanıyor", 0, c.cancellable);
            ASSERT_TRUE(progress.step());
            QProgressDialog *dialog = shownProgress();
            ASSERT_TRUE(dialog);
            QPushButton *vazgec = dialog->findChild<QPushButton *>();
            EXPECT_EQ(vazgec != nullptr && vazgec->isVisibleTo(dialog), c.cancellable);
            // A non-cancellable case is cancelled the same way, so the test shows that such work
            // goes on anyway.
            dialog->cancel(); // Escape does this even where no button is shown
            // After a cancel, progress returns false only for cancellable work.
            EXPECT_EQ(!ui.progress(2), c.stopsAfterVazgec) << c.cancellable;
        }
        EXPECT_EQ(shownProgress(), nullptr);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
