#include "data/IniFile.h"
#include "data/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(IniFileTest, KeepsOrderTextAndLooksUpWithoutCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Alanlar.Tnm");
    {
        IniFile ini(path);
        ASSERT_TRUE(ini.load()); // a missing file is an empty one
        ini.setValue("Alanlar", "2", "ARANANNO");
        ini.setValue("Alanlar", "1", "ICHAT");
        ini.setValue("Alanlar", "10", "Süre = dakika ");
        ini.setValue("Başlık", "Oda No", "Oda Numarası");
        ASSERT_TRUE(ini.save());
    }
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.keys("ALANLAR"), QStringList({"2", "1", "10"}));
    EXPECT_EQ(ini.value("alanlar", "10"), "Süre = dakika ");
    EXPECT_EQ(ini.value("Başlık", "oda no"), "Oda Numarası");
    EXPECT_EQ(ini.sections(), QStringList({"Alanlar", "Başlık"}));
    ini.setValue("ALANLAR", "1", "ICHAT2");
    EXPECT_EQ(ini.keys("Alanlar"), QStringList({"2", "1", "10"})) << "replacing keeps the place";
    EXPECT_TRUE(ini.removeKey("alanlar", "2"));
    EXPECT_FALSE(ini.contains("Alanlar", "2"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Alanlar.Tnm"}))
        << "no temporary file is left beside it";
}

TEST(IniFileTest, ReadsAFileWrittenInWindowsTurkish)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Eski.Ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextCodec::encodeWindows1254("[Yazıcı]\r\nÇıktı Türü=Şablon ğü\r\n"));
    f.close();
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.value("Yazıcı", "Çıktı Türü"), "Şablon ğü");
}

TEST(IniFileTest, OwnerOnlyFilesAreNotReadableByOthers)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("Database.ini"));
    ini.setOwnerOnly(true);
    ini.setValue("SQL Server Params", "Numeric Pswd Encrypted", "gizli");
    ASSERT_TRUE(ini.save());
    const auto perms = QFile(dir.filePath("Database.ini")).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    EXPECT_TRUE(readAll(dir.filePath("Database.ini")).contains("Numeric Pswd Encrypted=gizli"));
}

} // namespace
