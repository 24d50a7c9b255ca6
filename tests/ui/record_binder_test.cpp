/*
 * Checks how RecordBinder ties one SANTRAL row's columns to Qt editors. It fills the editors from
 * the current record without reporting edits, and it locks them while the dataset is only
 * browsing. It writes what the user does back through its edited signal. It also finds editors by
 * field or object name, forgets destroyed ones, and lets a hook replace the text shown. The
 * fixture inserts one row, builds and binds one editor per column on a page, then opens a TDDSet
 * and attaches it. Every edited signal is logged into writes and failures, which the tests then
 * inspect.
 */
#include "data/TDDSet.h"
#include "forms/ui/RecordBinder.h"
#include "support/TestDatabase.h"
#include "ui/Typing.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>
#include <memory>

namespace {

// Goes through the editor's key handling, as a user's Delete would, rather than through setText;
// selectAll first makes the one Delete key remove the whole text.
void erase(QLineEdit *edit)
{
    edit->setFocus();
    edit->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(edit, &del);
}

// One call row's fields, each behind the kind of editor a record page gives it.
class RecordBinderTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The single row gives the first test its expected values: ICHAT 201 in the line edit,
        // AKTARILDI 1 checks the box, KONTUR 7 in the spin box, COUNTER 2 picks the radio button
        // with id 2, KCN 'K' matches the first combo item's data, and FIYAT 3.5.
        t->exec("INSERT INTO SANTRAL (ICHAT,ARANANNO,NOTE,AKTARILDI,KONTUR,COUNTER,KCN,FIYAT) "
                "VALUES ('201','0212','eski not',1,7,2,'K',3.5)");
        page.resize(400, 300);
        edit = new QLineEdit(&page);
        memo = new QPlainTextEdit(&page);
        check = new QCheckBox(&page);
        spin = new QSpinBox(&page);
        // The range keeps both the stored 7 and the 12 that a later test sets.
        spin->setRange(0, 999);
        auto *box = new QGroupBox(&page);
        // The button ids 1 to 3 are the values COUNTER holds, so a stored 2 checks button 2 and
        // clicking button 3 stores 3.
        choice = new QButtonGroup(box);
        for (int id : {1, 2, 3}) {
            auto *b = new QRadioButton(QString::number(id), box);
            b->setObjectName(QStringLiteral("COUNTER%1").arg(id));
            choice->addButton(b, id);
        }
        combo = new QComboBox(&page);
        // The lookup test finds this editor by the name HAT as well as by its field KCN.
        combo->setObjectName("HAT");
        // Each item shows a text and carries a key as data; the stored key 'K' selects this first
        // item, and index 1 stores "N".
        combo->addItem("KocNet", "K");
        combo->addItem("NetPhone", "N");
        price = new QLineEdit(&page);
        binder.bind("ICHAT", edit);
        binder.bind("NOTE", memo);
        binder.bind("AKTARILDI", check);
        binder.bind("KONTUR", spin);
        binder.bind("COUNTER", choice);
        binder.bind("KCN", combo);
        binder.bind("FIYAT", price);
        // The third argument binds ARANANNO read-only; the first test checks it stays read-only
        // even once the dataset is in edit.
        binder.bind("ARANANNO", shownOnly = new QLineEdit(&page), true);
        page.show();

        calls = std::make_unique<TDDSet>(&t->db(), &t->ui());
        calls->eTableName = "SANTRAL";
        calls->eOrder = "NO";
        // setDataSet below gets an already opened dataset, so show() has a current record to read.
        ASSERT_TRUE(calls->Open().ok());
        binder.setDataSet(calls.get());
        // Every write the binder makes is logged by field, and a failing Status adds its error
        // text to failures; the second test prints those errors after Post.
        QObject::connect(&binder, &RecordBinder::edited, &binder,
            [this](const QString &field, const Status &written) {
                writes << field;
                if (!written)
                    failures << written.error();
            });
    }

    // The page parents every editor, so destroying it deletes them all; declared first, it is
    // destroyed after binder and calls.
    QWidget page;
    std::unique_ptr<TDDSet> calls;
    RecordBinder binder;
    // These pointers are owned by page, and the third test deletes memo through one of them.
    QLineEdit *edit, *price, *shownOnly;
    QPlainTextEdit *memo;
    QCheckBox *check;
    QSpinBox *spin;
    QButtonGroup *choice;
    QComboBox *combo;
    QStringList writes;
    QStringList failures;
};

// Shows the record, then checks that showing emitted no edits and that every editor is locked
// while the dataset browses.
TEST_P(RecordBinderTest, ShowsTheRecordWithoutWritingItAndLocksItWhileBrowsing)
{
    binder.show();
    EXPECT_EQ(edit->text(), "201");
    EXPECT_EQ(memo->toPlainText(), "eski not");
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(spin->value(), 7);
    EXPECT_TRUE(choice->button(2)->isChecked());
    EXPECT_EQ(combo->currentText(), "KocNet") << "the key K shows its text";
    EXPECT_EQ(price->text(), "3.5");
    EXPECT_TRUE(writes.isEmpty()) << "shown values are not typed ones";
    EXPECT_EQ(calls->state(), TDDSet::dsBrowse);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(combo->isEnabled());

    // Edit() alone leaves the editors as they were; show() is called again so the binder re-reads
    // the dataset's state and unlocks them.
    ASSERT_TRUE(calls->Edit().ok());
    binder.show();
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_TRUE(shownOnly->isReadOnly()) << "a field bound read-only stays so";
    EXPECT_TRUE(writes.isEmpty());
}

TEST_P(RecordBinderTest, WhatTheUserDoesInEachEditorIsStored)
{
    ASSERT_TRUE(calls->Edit().ok());
    binder.show();
    // Each case names a field, acts as the user would on its editor, and gives the value expected
    // back from the database after Post.
    struct Case
    {
        const char *field;
        std::function<void()> act;
        QVariant stored;
    };
    const Case cases[] = {
        { "ICHAT", [&] { type(edit, "9"); }, "2019" },
        { "NOTE", [&] { memo->setPlainText("yeni not"); }, "yeni not" },
        { "AKTARILDI", [&] { check->click(); }, 0 },
        { "KONTUR", [&] { spin->setValue(12); }, 12 },
        { "COUNTER", [&] { choice->button(3)->click(); }, 3 },
        { "KCN", [&] { combo->setCurrentIndex(1); emit combo->activated(1); }, "N" },
        // An emptied number is no value, which the dataset stores as 0 like any number left
        // empty; an empty text would be refused by the server in a number column.
        { "FIYAT", [&] { erase(price); }, 0 },
    };
    // Each action must produce exactly one write, for its own field; writes is cleared first so
    // earlier cases do not count.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        writes.clear();
        c.act();
        EXPECT_EQ(writes, QStringList { c.field });
    }
    // Failures are checked only after Post, since a write may be reported as failed while the row
    // is still being edited.
    ASSERT_TRUE(calls->Post().ok());
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // The table holds only the fixture's row, so no WHERE is needed; both sides are compared
        // as strings, so an int 0 and a stored 0 match.
        const QVariant stored = t->scalar(QStringLiteral("SELECT %1 FROM SANTRAL").arg(c.field));
        EXPECT_EQ(stored.toString(), c.stored.toString());
    }
}

// The lookup "kcn" is in lower case against the field bound as "KCN", and firstEditor is the
// editor bound first.
TEST_P(RecordBinderTest, FindsEditorsByFieldOrNameAndForgetsDestroyedOnes)
{
    EXPECT_EQ(binder.editor("kcn"), combo);
    EXPECT_EQ(binder.editor("HAT"), combo) << "a looked-up field's editor is named for the field it shows";
    EXPECT_EQ(binder.firstEditor(), edit);
    delete memo;
    EXPECT_FALSE(binder.fields().contains("NOTE"));
    // After memo's deletion the binder must skip NOTE rather than fill a destroyed widget.
    binder.show(); // nothing left to fill
    EXPECT_EQ(binder.editor("NOTE"), nullptr);
}

TEST_P(RecordBinderTest, AMaskedValueIsShownMasked)
{
    // A hook that returns a text replaces the field's shown value; nullopt leaves the record's own
    // value, as NOTE shows.
    binder.setDisplayText([](int, const QString &field) -> std::optional<QString> {
        if (field == "ICHAT")
            return QStringLiteral("2**");
        return std::nullopt;
    });
    binder.show();
    EXPECT_EQ(edit->text(), "2**");
    EXPECT_EQ(memo->toPlainText(), "eski not");
}

// Without an instantiation, googletest runs none of the TEST_P cases above.
INSTANTIATE_ENGINES(RecordBinderTest);

} // namespace

int main(int argc, char **argv)
{
    // Widgets need a QApplication, so it exists before any test builds one.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
