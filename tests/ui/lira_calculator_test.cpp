/*
 * Tests the lira conversion dialog, which keeps a scratch DOVIZISL row under code XXX only while
 * it is shown. The fixture adds one USD rate row that must survive every test, and rows() counts
 * rows by code. Showing the dialog deletes any leftover XXX row and starts an insert, converting
 * posts the row, and closing deletes it again. Conversion works from either box by button or
 * Return, and text that is not a number is refused with nothing posted.
 */
#include "data/TDDSet.h"
#include "reports/ui/TFYTLCevir.h"
#include "support/RoutinesFixture.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LiraCalculatorTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
        t->exec("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES ('2024-01-02','USD',30.5)");
    }

    // Counts the DOVIZISL rows with the given code, which is bound as a value.
    int rows(const QString &code)
    {
        return t->scalar("SELECT COUNT(*) FROM DOVIZISL WHERE KODU = ?", { code }).toInt();
    }

    std::unique_ptr<RoutinesFixture> r;
};

TEST_P(LiraCalculatorTest, ScratchRowLivesOnlyWhileShownAndOtherRatesAreKept)
{
    // One left behind by a crash.
    t->exec("INSERT INTO DOVIZISL (TARIH,KODU,KUR1) VALUES ('1999-01-01','XXX',7)");
    TFYTLCevir dialog(t->db(), r->sql, &t->ui());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("TL-YTL Dönüşüm"));
    QStringList labels;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        labels << l->text();
    EXPECT_EQ(labels, (QStringList { "TL", "YTL" }));
    EXPECT_EQ(dialog.closeButton()->text(), "&Kapat");
    // Before it is shown, the dialog's dataset is not open.
    EXPECT_FALSE(dialog.dataset().Active());

    dialog.show();
    EXPECT_EQ(rows("XXX"), 0) << "the old scratch row is gone on show";
    EXPECT_EQ(dialog.dataset().state(), TDDSet::dsInsert);
    // The new insert starts with TARIH 1999-01-01, and the old-lira box is empty and holds the
    // focus.
    EXPECT_EQ(dialog.dataset().FieldByName("TARIH").toDate(), QDate(1999, 1, 1));
    EXPECT_EQ(dialog.oldLiraEdit()->text(), "");
    EXPECT_EQ(dialog.focusWidget(), dialog.oldLiraEdit());

    dialog.oldLiraEdit()->setText("1000000");
    // Converting posts the XXX row and leaves the dataset editing that row.
    dialog.convert();
    EXPECT_EQ(rows("XXX"), 1) << "converting posts the row";
    EXPECT_EQ(dialog.dataset().state(), TDDSet::dsEdit);

    // Closing removes the XXX row and leaves the USD rate in place.
    dialog.closeButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.dataset().Active());
    EXPECT_EQ(rows("XXX"), 0);
    EXPECT_EQ(rows("USD"), 1);
    EXPECT_TRUE(t->ui().texts("error").isEmpty())
        << t->ui().texts("error").join('\n').toStdString();

    // Shown again, it starts afresh.
    dialog.show();
    EXPECT_EQ(dialog.dataset().state(), TDDSet::dsInsert);
    EXPECT_EQ(dialog.oldLiraEdit()->text(), "");
    dialog.reject();
    EXPECT_EQ(rows("XXX"), 0);
}

// The new lira is the old amount divided by a million and rounded to two places: 1234567 gives
// 1.23, 1235000 gives 1.24 and 4999 gives 0. Going the other way, 1.5 gives 1500000. postedOld is
// the old amount when it was typed, and 0 when the new box was typed.
TEST_P(LiraCalculatorTest, ConvertsFromTheActiveEditByButtonOrEnter)
{
    const struct
    {
        bool fromOld;
        bool byEnter;
        const char *typed;
        const char *other;
        double postedOld; // KUR1 as written by the convert
    } cases[] = {
        { true, false, "1234567", "1.23", 1234567 },
        { true, true, "1235000", "1.24", 1235000 },
        { true, false, "4999", "0", 4999 },
        { false, true, "1.5", "1500000", 0 },
        { false, false, "0.01", "10000", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TFYTLCevir dialog(t->db(), r->sql, &t->ui());
        dialog.show();
        QLineEdit *typedInto = c.fromOld ? dialog.oldLiraEdit() : dialog.newLiraEdit();
        QLineEdit *other = c.fromOld ? dialog.newLiraEdit() : dialog.oldLiraEdit();
        typedInto->setFocus();
        typedInto->setText(c.typed);
        if (c.byEnter) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(typedInto, &enter);
        } else {
            dialog.convertButton()->click();
        }
        // The typed text stays in its box, fully selected and focused, and Return does not close
        // the dialog.
        EXPECT_EQ(other->text(), c.other);
        EXPECT_EQ(typedInto->text(), c.typed);
        EXPECT_EQ(typedInto->selectedText(), c.typed);
        EXPECT_EQ(dialog.focusWidget(), typedInto) << "the button does not take the focus";
        EXPECT_EQ(dialog.isVisible(), true) << "Enter does not close the dialog";
        EXPECT_DOUBLE_EQ(
            t->scalar("SELECT KUR1 FROM DOVIZISL WHERE KODU = 'XXX'").toDouble(), c.postedOld);
        dialog.reject();
    }
    EXPECT_TRUE(t->ui().texts("error").isEmpty())
        << t->ui().texts("error").join('\n').toStdString();
}

// 'on bin' is not a number: one error is shown, the other box stays empty, no XXX row exists and
// the dataset stays in insert.
TEST_P(LiraCalculatorTest, TextThatIsNoNumberIsRefusedAndNothingIsPosted)
{
    TFYTLCevir dialog(t->db(), r->sql, &t->ui());
    dialog.show();
    dialog.oldLiraEdit()->setText("on bin");
    dialog.convertButton()->click();
    EXPECT_EQ(t->ui().texts("error").size(), 1);
    EXPECT_EQ(dialog.newLiraEdit()->text(), "");
    EXPECT_EQ(rows("XXX"), 0);
    EXPECT_EQ(dialog.dataset().state(), TDDSet::dsInsert);
}

INSTANTIATE_ENGINES(LiraCalculatorTest);

} // namespace

// Screens need a QApplication; defining main here keeps the shared test main (which makes
// only a QCoreApplication) out of this program.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
