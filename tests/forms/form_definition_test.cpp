/*
 * Tests FormDefinition, which reads and writes a screen's settings file in the Tnm folder under
 * the home folder. The fixture builds a temporary home and a parameter store. writeFile puts text
 * at Tnm/FGorusme.Tnm before a definition for FGorusme is created. The tests cover how the file's
 * base name is derived, how the Alanlar and Zorunlu Alanlar sections become columns and mandatory
 * fields, and how a read writes missing values back.
 */
#include "forms/FormDefinition.h"

#include "data/HomeFolder.h"
#include "data/IniFile.h"
#include "data/ParamStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary home, so files written by one test are never seen by another.
class FormDefinitionTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    HomeFolder home{dir.path()};
    ParamStore params{nullptr, nullptr, &home};

    void writeFile(const QByteArray &text)
    {
        // mkpath creates Tnm when it is absent. Tests call this before constructing the definition
        // that reads the file.
        QDir(dir.path()).mkpath("Tnm");
        QFile f(dir.path() + "/Tnm/FGorusme.Tnm");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(FormDefinitionTest, FileNameComesFromTheComponentNameOrTheGenericScreensCaption)
{
    const struct
    {
        const char *objectName, *caption, *expected;
    } cases[] = {
        {"FGorusme", "Görüşme Listesi", "FGorusme"},
        {"FTELTARIFE", "Tel Tarife", "FTELTARI"},
        {"FGeneric", "İç Hatlar Listesi", "İç Hatla"},
    };
    // Base names are at most eight characters. An object name is cut to that length (FTELTARIFE
    // becomes FTELTARI), while FGeneric takes its caption instead, cut the same way.
    for (const auto &c : cases)
        EXPECT_EQ(FormDefinition::baseNameFor(QString::fromUtf8(c.objectName),
                                              QString::fromUtf8(c.caption)),
                  QString::fromUtf8(c.expected))
            << c.objectName;
}

TEST_F(FormDefinitionTest, ColumnsKeepTheFileOrderAndAMissingWidthIsThirty)
{
    // ICHAT has no width, so it gets 30. FIYAT's caption keeps its inner comma because only the
    // last part is read as the width. NOTE has an empty value, so it gets the caption Alan and
    // width 30.
    writeFile("[Alanlar]\nTARIH=Tarih,70\nICHAT=İç Hat\nFIYAT=Fiyat, Tutar,55\nNOTE=\n"
              "[Zorunlu Alanlar]\nICHAT=İç Hat\n");
    FormDefinition def(home, params, "FGorusme");
    ASSERT_TRUE(def.exists());
    const QList<FormDefinition::Column> expected{
        {"TARIH", "Tarih", 70},
        {"ICHAT", QString::fromUtf8("İç Hat"), 30},
        {"FIYAT", "Fiyat, Tutar", 55},
        {"NOTE", "Alan", 30},
    };
    EXPECT_EQ(def.columns(), expected);
    EXPECT_EQ(def.mandatoryFields(), QStringList{"ICHAT"});
}

TEST_F(FormDefinitionTest, AMissingValueIsWrittenBackWithItsDefault)
{
    FormDefinition def(home, params, "FGorusme");
    EXPECT_FALSE(def.exists());
    // writeColumns creates the file that the later reads write their defaults into.
    ASSERT_TRUE(def.writeColumns({{"TARIH", "Tarih", 80}}));
    // The key is absent, so read returns the default; the ini check below shows the default was
    // also stored in the file.
    EXPECT_EQ(def.read("Genel", "Listeden Bilgi Girilemesin", "0"), "0");
    EXPECT_FALSE(def.flag("Genel", "Tarih Filitresi Aktif"));

    IniFile ini(def.path());
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Genel", "Listeden Bilgi Girilemesin"), "0");
    EXPECT_EQ(ini.value("Alanlar", "TARIH"), "Tarih,80") << "written columns stay";
    ini.setValue("Genel", "Tarih Filitresi Aktif", "1");
    ASSERT_TRUE(ini.save());
    // A value saved through another IniFile after the definition was built is seen by flag, and it
    // replaces the default.
    EXPECT_TRUE(def.flag("Genel", "Tarih Filitresi Aktif")) << "a value in the file wins";
}

} // namespace
