/*
 * Tests two tariff screens against a database set up per engine: the import dialog, which previews
 * a semicolon-separated destination tariff file, lists the lines it refuses and stores rows only
 * when none are refused, and the calls list's "Yeniden Fiyatla" command, which reprices calls up
 * to a date typed in. SetUp runs in a fixed order: base setup, a PTARIH row, starting the TFSDM,
 * then the login change. Tests that need more settings write them to the database themselves
 * before building screens. main builds the QApplication before gtest so the widgets can be
 * created.
 */
#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"
#include "hotel/ui/TFGorusme.h"
#include "hotel/ui/TariffImportDialog.h"
#include "pipeline/FolioPosting.h"
#include "support/SessionState.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class TariffScreensTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Stop here if the base setup already failed fatally, since every following step uses its
        // database.
        if (HasFatalFailure())
            return;
        // The program date row goes in before start(), so it is already present when the started
        // program runs.
        t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {QDate(2026, 12, 1)});
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        const Status started = sdm->start();
        ASSERT_TRUE(started) << started.error().toStdString();
        // Every test runs logged in as user code ALI.
        changeLogin(*sdm, [&](LoginState &s) { s.userCode = "ALI"; });
    }

    // Writes the given bytes unchanged to liste.csv in the home directory and returns that path.
    QString file(const QByteArray &bytes)
    {
        const QString path = t->homePath() + "/liste.csv";
        QFile f(path);
        // Truncate empties the file, so each call replaces what an earlier call wrote; a failed
        // open is only a non-fatal expectation and the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // Declared before sdm so it is destroyed after it, because SetUp gives sdm its address.
    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
};

} // namespace

TEST_P(TariffScreensTest, TheImportShowsTheRefusedLinesAndStoresOnlyAFaultlessFile)
{
    TariffImportDialog dialog(*sdm);
    // Windows-1254, as a spreadsheet saves it here: "İzmir" and a class that does not exist.
    ASSERT_TRUE(dialog.load(file("0212;\xDDstanbul;SEHIRLERARASI;60;0,10;60;0,10\n"
                                 "0232;\xDDzmir;BOLGE;60;0,10;60;0,10\n")));
    // The second line's class BOLGE is refused, so only the first line reaches the preview.
    EXPECT_EQ(dialog.preview()->rowCount(), 1);
    EXPECT_EQ(dialog.preview()->item(0, 1)->text(), QString::fromUtf8("İstanbul"));
    // Refused lines are reported by their line number in the file, here the second line.
    EXPECT_TRUE(dialog.refusedLines()->toPlainText().startsWith("Satır 2: "));
    EXPECT_FALSE(dialog.storeButton()->isEnabled());
    // With any line refused, storing is both disabled on the button and refused when called, and
    // the table stays empty.
    EXPECT_FALSE(dialog.store());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM HEDEFTARIFE").toInt(), 0);

    // Loading a new file replaces the previous preview and refused list entirely.
    ASSERT_TRUE(dialog.load(file("0212;\xDDstanbul;SEHIRLERARASI;60;0,10;60;0,10\n"
                                 "0232;\xDDzmir;SEHIRLERARASI;60;0,10;60;0,10\n")));
    EXPECT_TRUE(dialog.refusedLines()->toPlainText().isEmpty());
    ASSERT_TRUE(dialog.storeButton()->isEnabled());
    dialog.replaceBox()->setChecked(true);
    ASSERT_TRUE(dialog.store());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM HEDEFTARIFE").toInt(), 2);
    // The name is stored as proper Unicode text, so the file's single-byte encoding was converted
    // on load.
    EXPECT_EQ(t->scalar("SELECT ADI FROM HEDEFTARIFE WHERE ONEK='0232'").toString(),
              QString::fromUtf8("İzmir"));
}

TEST_P(TariffScreensTest, TheCallsListRepricesFromTheListedDayToTheDayAskedFor)
{
    // Any earlier Tarife settings are removed so only the switch inserted next is in effect.
    t->exec("DELETE FROM [CONFIG] WHERE SECTIONSTR='Tarife'");
    t->exec("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) "
            "VALUES ('SANTRAL','Tarife','Hedef Tarifesi Aktif','1')");
    // The parameter cache is turned off so the setting inserted just before is read from the
    // table.
    sdm->params().setCacheEnabled(false);
    // With a first 60 seconds at 0.2 and each further 60 seconds at 0.2, a 150-second call costs
    // 0.2 plus two steps of 0.2, which is the 0.6 expected below.
    t->exec("INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF,ILKSURE,ILKUCRET,ADIMSURE,ADIMUCRET) "
            "VALUES ('0212','İstanbul','SEHIRLERARASI',60,0.2,60,0.2)");
    // Three identical calls, one per day, all stored at the old price of 0.3.
    for (const QDate &day : {QDate(2026, 12, 1), QDate(2026, 12, 2), QDate(2026, 12, 3)})
        t->exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,[NOTE],"
                "AKTARILDI,SINIF) VALUES (?,?,'101','02125551234','00:02:30',30,0.3,'',0,"
                "'SEHIRLERARASI')",
                {day, QTime(10, 0)});
    FolioPosting folio(sdm->DB(), sdm->params(), sdm->messages(), sdm->errors(), sdm->sql(),
                       sdm->programDates(), sdm->clock());
    TFGorusme list(*sdm, folio);
    list.show();
    // The calls list must have built its popup menu once shown, and the repricing command must be
    // on it.
    ASSERT_NE(list.PupM(), nullptr);
    QStringList entries;
    for (QAction *a : list.PupM()->actions())
        entries << a->text();
    EXPECT_TRUE(entries.contains("Yeniden Fiyatla"));

    // The date is typed at the input prompt; calls from the listed day through 2 December are
    // repriced, and the call of 3 December keeps its price.
    ui.inputs.enqueue(QStringLiteral("02.12.2026"));
    list.YenidenFiyatla();
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM SANTRAL WHERE FIYAT=0.6").toInt(), 2);
    EXPECT_EQ(t->scalar("SELECT FIYAT FROM SANTRAL WHERE TARIH=?", {QDate(2026, 12, 3)})
                  .toDouble(),
              0.3);
    // The info message reports how many calls changed price, here the two repriced ones.
    EXPECT_FALSE(ui.texts("info").filter("2 çağrının fiyatı değişti").isEmpty())
        << ui.texts("info").join('\n').toStdString();
}

// Instantiates the TEST_P cases of this fixture.
INSTANTIATE_ENGINES(TariffScreensTest);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
