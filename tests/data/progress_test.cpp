/*
 * Tests ProgressScope, which opens one progress display when created and closes it when destroyed.
 * It counts steps and reports a cancel through step()'s result. The schema upgrade's display is
 * checked too. ProgressWatcher records the begin, step and end calls and presses cancel at a
 * chosen call.
 */
#include "data/ParamStore.h"
#include "data/ProgressScope.h"
#include "data/SchemaUpgrade.h"
#include "support/ProgressWatcher.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressScopeTest, StepsGoOnUntilThePersonCancelsAndTheProgressEndsWithTheScope)
{
    const struct
    {
        qsizetype cancelAtCall;
        int steps;
        int allowed; // steps that returned true
    } cases[] = {
        {1, 5, 0}, // a cancel pressed at once stops the first step
        {std::numeric_limits<qsizetype>::max(), 5, 5},
    };
    for (const auto &c : cases) {
        ProgressWatcher ui;
        // Cancel at call 1 answers the very first step, while the maximum value never cancels.
        ui.cancelAtCall = c.cancelAtCall;
        int allowed = 0;
        {
            ProgressScope progress(&ui, "Rapor hazırlanıyor", 0, true);
            for (int i = 0; i < c.steps; ++i)
                allowed += progress.step() ? 1 : 0;
            // done counts every step, including those refused after the cancel.
            EXPECT_EQ(progress.cancelled(), allowed < c.steps);
            EXPECT_EQ(progress.done(), c.steps);
            EXPECT_EQ(ui.ended, 0);
        }
        EXPECT_EQ(allowed, c.allowed);
        ASSERT_EQ(ui.begun.size(), 1);
        EXPECT_EQ(ui.begun[0].caption, "Rapor hazırlanıyor");
        EXPECT_EQ(ui.ended, 1);
        // told[0] is 1: the first step is reported at once.
        EXPECT_EQ(ui.told.value(0), 1) << "the first step is told at once";
    }
    // Where nobody watches, the work runs to its end.
    ProgressScope unwatched(nullptr, "x", 3, true);
    // With no interface to ask, step never reports a cancel.
    EXPECT_TRUE(unwatched.step());
}

TEST(SchemaUpgradeProgressTest, TheUpgradeShowsItsStepsAndRunsToTheEndEvenWhenCancelPressed)
{
    TestDatabase t(Dialect::Engine::Sqlite);
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    ProgressWatcher ui;
    // The cancel pressed at the first call has no effect, because the upgrade opens a display that
    // cannot be cancelled.
    ui.cancelAtCall = 1;
    ParamStore params(&t.db(), &ui, &t.home());
    // Dropping OTEL gives the upgrade a table it has to create again.
    t.exec("DROP TABLE OTEL");
    SchemaUpgrade(t.db(), params, &ui).run();

    ASSERT_EQ(ui.begun.size(), 1);
    EXPECT_FALSE(ui.begun[0].cancellable) << "steps are marked one by one; no half upgrade";
    // The display announces 13 as its total number of steps.
    EXPECT_EQ(ui.begun[0].total, 13);
    EXPECT_EQ(ui.ended, 1);
    EXPECT_TRUE(t.db().dialect().tableExists(t.db().database(), "OTEL"));
    // The step's done mark is stored as a parameter.
    EXPECT_EQ(params.ReadParam("Guncelleme", "ERISIM Tablosu 1Yaratildi", "0"), "1");
}

} // namespace
