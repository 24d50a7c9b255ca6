/*
 * Tests three parts of form design. DesignNames picks new component names, filters and translates
 * inspector properties, and knows the palette. DesignedControl writes, reads and removes control
 * rows in FORMDETAY, kept per form name. FormRecord stores a form's window state and size in
 * FORMLAR. The store tests are parameterized by engine and use the fixture's connection and
 * scripted UI.
 */
#include "data/ScriptedUserInterface.h"
#include "forms/DesignNames.h"
#include "forms/DesignedControl.h"
#include "forms/FormRecord.h"
#include "support/TestDatabase.h"

#include <QSet>

#include <gtest/gtest.h>

// gtest uses this overload to print QString values in failure messages.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

TEST(DesignNames, NewComponentsTakeTheLowestFreeNumber)
{
    const struct
    {
        const char *className;
        QSet<QString> taken;
        const char *expected;
    } cases[] = {
        { "TcxDBTextEdit", {}, "cxDBTextEdit1" },
        { "TcxDBTextEdit", { "cxDBTextEdit1" }, "cxDBTextEdit2" },
        { "TcxDBTextEdit", { "cxDBTextEdit2" }, "cxDBTextEdit1" }, // a deleted first comes back
        { "TcxLabel", { "cxDBTextEdit1", "cxLabel1", "cxLabel3" }, "cxLabel2" },
        { "TDataSource", {}, "DataSource1" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesignNames::uniqueName(c.className,
                      [&c](const QString &n) { return c.taken.contains(n); }),
            c.expected)
            << c.className;
    // When every number is taken, the callback is asked exactly kMaxNameNumber times and an empty
    // name comes back.
    int asked = 0;
    EXPECT_EQ(DesignNames::uniqueName("TcxDBMemo",
                  [&asked](const QString &) {
                      ++asked;
                      return true;
                  }),
        QString())
        << "no free number: no name";
    EXPECT_EQ(asked, DesignNames::kMaxNameNumber);
}

TEST(DesignNames, TheInspectorShowsOnlyTheFilteredPropertiesUnderTurkishNames)
{
    const struct
    {
        const char *path;
        bool shown;
        const char *turkish;
    } cases[] = {
        { "Left", true, "Sol" },
        { "Top", true, "Üst" },
        { "Width", true, "Genişlik" },
        { "Height", true, "Yükseklik" },
        { "Visible", true, "Görünür" },
        { "TabOrder", true, "TabSırası" },
        { "Enabled", true, "Dokunurluk" },
        { "Name", true, "Adı" },
        { "Caption", true, "Başlık" },
        { "DataBinding.DataSource", true, "VeriBağı.VeriKaynağı" },
        { "DataBinding.DataField", true, "VeriBağı.VeriAlanı" },
        { "Properties.ReadOnly", true, "Özellikler.Değiştirilemez" },
        { "Properties.ListFieldNames", true, "Özellikler.ListeAlanları" },
        { "Properties.KeyFieldNames", true, "Özellikler.AnahtarAlanlar" },
        { "Properties.ListColumns", true, "Özellikler.ListeSutünları" },
        { "Angle", true, "Dağılım" },
        { "Color", false, "Color" },
        { "DataBinding.Color", false, "VeriBağı.Color" },
        { "Font.Name", false, "Font.Adı" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DesignNames::shownProperty(c.path), c.shown) << c.path;
        EXPECT_EQ(DesignNames::turkishName(c.path), QString::fromUtf8(c.turkish)) << c.path;
    }
}

TEST(DesignNames, ThePaletteKeepsItsOrderAndKnowsWhichEditorsAreBound)
{
    EXPECT_EQ(DesignNames::paletteClasses(),
        (QStringList { "TcxLabel", "TcxDBLabel", "TcxDBTextEdit", "TcxDBMemo", "TcxDBCheckBox",
            "TcxDBRadioGroup", "TcxDBMaskEdit", "TcxDBComboBox", "TcxDBCurrencyEdit",
            "TcxDBLookupComboBox" }));
    EXPECT_TRUE(DesignNames::isEditorClass("TcxDBDateEdit")) << "a row may name it";
    EXPECT_FALSE(DesignNames::isEditorClass("TFoo"));
    EXPECT_FALSE(DesignNames::isBoundClass("TcxLabel"));
    EXPECT_TRUE(DesignNames::isBoundClass("TcxDBLabel"));
}

class DesignedControlStore : public EngineTest
{
protected:
    // Every member is given a value that differs from a default, including visible false and a
    // quoted literal in listSql. A row that lost or mixed up any member would then not compare
    // equal.
    static DesignedControl full()
    {
        DesignedControl c;
        c.objectName = "cxDBLookupComboBox1";
        c.className = "TcxDBLookupComboBox";
        c.parentName = "TSR";
        c.dataSource = "dsDBG";
        c.field = "ICHAT";
        c.fieldType = "TStringField";
        c.fieldSize = 10;
        c.fieldLabel = "Dahili";
        c.top = 48;
        c.left = 16;
        c.height = 24;
        c.width = 160;
        c.visible = false;
        c.tabOrder = 3;
        c.items = "A\nB";
        c.listSql = "SELECT ICHAT, ADI FROM ICHAT WHERE ADI<>'O''Brien'";
        c.listFields = "ADI";
        c.keyFields = "ICHAT";
        c.listSource = "DataSource1";
        return c;
    }
    // A failed read is recorded as a test failure and returns an empty list.
    QList<DesignedControl> read(const QString &form)
    {
        const auto rows = DesignedControl::read(t->db(), &t->ui(), form);
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        return rows.ok() ? *rows : QList<DesignedControl>();
    }
};

// A row read back must equal the written control in every member, and another form reads none of
// it.
TEST_P(DesignedControlStore, ARowComesBackAsItWasWritten)
{
    const DesignedControl c = full();
    ASSERT_TRUE(DesignedControl::write(t->db(), &t->ui(), "FCalls", c).ok());
    const QList<DesignedControl> rows = read("FCalls");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first(), c);
    EXPECT_TRUE(read("FOther").isEmpty());
}

TEST_P(DesignedControlStore, SavingTwiceChangesTheSameRowAndDeletingForgetsIt)
{
    DesignedControl c = full();
    DesignedControl other = full();
    other.objectName = "O'Brien1"; // a name is bound, never spliced into the statement
    other.tabOrder = 9;
    ASSERT_TRUE(DesignedControl::write(t->db(), &t->ui(), "FCalls", c).ok());
    ASSERT_TRUE(DesignedControl::write(t->db(), &t->ui(), "FCalls", other).ok());
    c.top = 96;
    ASSERT_TRUE(DesignedControl::write(t->db(), &t->ui(), "FCalls", c).ok());
    ASSERT_TRUE(DesignedControl::write(t->db(), &t->ui(), "FOther", c).ok());
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMDETAY WHERE FORMADI='FCalls'").toInt(), 2);
    QList<DesignedControl> rows = read("FCalls");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).top, 96) << "in tab order";
    EXPECT_EQ(rows.at(1).objectName, "O'Brien1");

    ASSERT_TRUE(DesignedControl::remove(t->db(), &t->ui(), "FCalls", "O'Brien1").ok());
    rows = read("FCalls");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().objectName, c.objectName);
    EXPECT_EQ(read("FOther").size(), 1) << "another screen's row of that name stays";
    // A control with no name is refused.
    EXPECT_FALSE(DesignedControl::write(t->db(), &t->ui(), "FCalls", DesignedControl()).ok());
}

TEST_P(DesignedControlStore, TooLongAListStatementIsRefusedNotCut)
{
    DesignedControl c = full();
    c.listSql = "SELECT ICHAT FROM ICHAT WHERE " + QString(240, 'X');
    const Status s = DesignedControl::write(t->db(), &t->ui(), "FCalls", c);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), "cxDBLookupComboBox1: LTABLOSQL en çok 255 karakter olabilir");
    EXPECT_TRUE(read("FCalls").isEmpty());
    c.listSql = QString(255, 'S');
    EXPECT_TRUE(DesignedControl::write(t->db(), &t->ui(), "FCalls", c).ok()) << "a full one fits";
}

TEST_P(DesignedControlStore, AnEmptyVisibleColumnCountsAsVisible)
{
    // The row is inserted without VISIBLE, so that column is NULL, and the read treats it as
    // visible.
    t->exec("INSERT INTO FORMDETAY (FORMDETAYID,FORMADI,OBJEADI,CLASSNAME) "
            "VALUES (1,'FCalls','cxLabel1','TcxLabel')");
    const QList<DesignedControl> rows = read("FCalls");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().visible);
}

TEST_P(DesignedControlStore, TheWindowKeepsItsStateAndANormalOneItsSize)
{
    FormRecord design;
    design.formName = "FCalls";
    design.caption = "Görüşmeler";
    design.width = 900;
    design.height = 600;
    ASSERT_TRUE(FormRecord::readOrCreate(t->db(), &t->ui(), design).ok());
    const auto row = [this] {
        return t->exec("SELECT WSTATE, WIDTH, HEIGHT FROM FORMLAR WHERE FORMADI='FCalls'");
    };
    ASSERT_TRUE(FormRecord::storeWindow(t->db(), &t->ui(), "FCalls", false, 800, 500).ok());
    QSqlQuery q = row();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 800);
    EXPECT_EQ(q.value(2).toInt(), 500);
    ASSERT_TRUE(FormRecord::storeWindow(t->db(), &t->ui(), "FCalls", true, 1, 1).ok());
    q = row();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toInt(), 800) << "a maximized screen keeps its normal size";
    EXPECT_TRUE(FormRecord::storeWindow(t->db(), &t->ui(), "FYok", true, 1, 1).ok())
        << "a screen without a row stores nothing";
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM FORMLAR").toInt(), 1);
}

INSTANTIATE_ENGINES(DesignedControlStore);

} // namespace
