/*
 * Checks the record page that TFStdAdo lays out by itself from a table's fields. It covers where
 * each editor lands, how field tags leave a field out or start a new block, and how a looked-up
 * field becomes a combo box that shows a value but saves its key. extensionScreen sets up the
 * ICHAT screen; each test then shows it and inspects the editors by field name.
 */
#include "data/TFSDM.h"
#include "forms/ui/TFStdAdo.h"
#include "support/StartedProgramTest.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

namespace {

// Runs on each engine with the sdm and t that StartedProgramTest provides.
class AutomaticRecordPageTest : public StartedProgramTest
{
};

// The extensions, with the state of the room each stands in looked up beside it; NOTE is
// tagged 99 and the field given tagged 98.
std::unique_ptr<TFStdAdo> extensionScreen(TFSDM &sdm, const char *newBlock)
{
    auto screen = std::make_unique<TFStdAdo>(sdm);
    screen->setObjectName("FICHAT");
    screen->setWindowTitle("ICHAT");
    screen->tDBG().eTableName = "ICHAT";
    screen->tDBG().eOrder = "KODU";
    // The extra column fetches the state of the room named by the extension's YERI. The lookup
    // then shows DURUMU by DURUM while YERI holds the matching ODANO.
    screen->tDBG().eColumns = "*, (SELECT MAX([DURUM]) FROM [ODALAR] "
                              "WHERE [ODALAR].[ODANO]=[ICHAT].[YERI]) AS DURUMU";
    screen->listQuery().setLookup("DURUMU", { "YERI", "ODALAR", "ODANO", "DURUM" });
    screen->setFieldTag("NOTE", 99);
    screen->setFieldTag(newBlock, 98);
    return screen;
}

TEST_P(AutomaticRecordPageTest, TaggedFieldsAreLeftOutOrStartABlock)
{
    // Six fields placed: (400 - 6 x 12.5) / 2 = 162.5, to the even 162; two to a row, 25
    // apart. A block starts on a row of its own: 35 lower after a half-filled row, 10 lower
    // when the row was about to start anyway.
    const struct
    {
        const char *newBlock;
        int kullanici, grubu, carpan, durumu; // the editors' tops
        int grubuLeft, carpanLeft, durumuLeft;
    } cases[] = {
        { "GRUBU", 187, 222, 222, 247, 125, 495, 125 },
        { "CARPAN", 187, 187, 222, 222, 495, 125, 495 },
    };
    // GRUBU case: the block starts after a half-filled row holding only KULLANICI at 187, so GRUBU
    // goes 35 lower, to 222 at the left. CARPAN case: KULLANICI and GRUBU fill row 187, so CARPAN
    // starts the next row (212) and goes 10 lower, to 222.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.newBlock);
        auto f = extensionScreen(*sdm, c.newBlock);
        f->show();
        ASSERT_TRUE(f->hasRecordPage());
        EXPECT_EQ(f->recordEditor("NOTE"), nullptr) << "tag 99 leaves the field out";
        EXPECT_EQ(f->SCB()->widget()->findChild<QLabel *>("LabelNOTE"), nullptr);
        const struct
        {
            const char *field;
            QPoint at;
        } places[] = { { "KODU", { 125, 162 } }, { "YERI", { 495, 162 } },
            { "KULLANICI", { 125, c.kullanici } }, { "GRUBU", { c.grubuLeft, c.grubu } },
            { "CARPAN", { c.carpanLeft, c.carpan } }, { "DURUMU", { c.durumuLeft, c.durumu } } };
        for (const auto &p : places) {
            SCOPED_TRACE(p.field);
            QWidget *editor = f->recordEditor(p.field);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->pos(), p.at);
        }
        f->close();
    }
}

TEST_P(AutomaticRecordPageTest, ALookedUpFieldIsChosenByValueAndWritesItsKey)
{
    // Two rooms with different states and one extension standing in room 102, so the combo gets
    // two entries and the record shows Dolu.
    t->exec("INSERT INTO ODALAR (ODANO,DURUM) VALUES ('101','Boş')");
    t->exec("INSERT INTO ODALAR (ODANO,DURUM) VALUES ('102','Dolu')");
    t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('2000','102')");
    auto f = extensionScreen(*sdm, "GRUBU");
    f->show();
    auto *state = qobject_cast<QComboBox *>(f->recordEditor("DURUMU"));
    ASSERT_NE(state, nullptr) << "a looked-up field is chosen from a list";
    EXPECT_EQ(state->width(), 250);
    ASSERT_EQ(state->count(), 2);
    // EditRecClick loads the record for editing, after which the combo shows the state behind YERI
    // 102.
    f->EditRecClick();
    EXPECT_EQ(state->currentText(), "Dolu") << "the record's value";
    EXPECT_TRUE(state->isEnabled());
    const int free = state->findText("Boş");
    // setCurrentIndex does not emit activated, the signal for a user's choice, so the test emits
    // it to act as a click.
    state->setCurrentIndex(free);
    emit state->activated(free);
    // Saving must write ODANO 101, the key behind the chosen state, into YERI.
    f->BtnKaydetClick();
    EXPECT_EQ(t->scalar("SELECT YERI FROM ICHAT WHERE KODU='2000'").toString(), "101")
        << "the key behind the chosen value is written";
}

INSTANTIATE_ENGINES(AutomaticRecordPageTest);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
