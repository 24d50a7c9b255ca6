/*
 * Tests IniFile, the reader and writer of the program's sectioned key=value files. A file is
 * loaded whole, looked up without regard to letter case, and saved with sections and keys in their
 * first order, comments and unparsed lines where they stood, and no second file left in the
 * folder. Each line is decoded on its own as UTF-8 or Windows-1254; a file that needed both counts
 * as not read cleanly, and save then refuses and reports a problem naming the path. Saving can
 * also make the file readable by its owner only.
 */
#include "data/IniFile.h"
#include "data/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns raw bytes so tests compare exact contents, line endings included; an open failure is not
// checked and yields an empty array.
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
        // A value holding '=' and a trailing space must come back intact, so the first '='
        // separates key from value and the value's end is not trimmed.
        ini.setValue("Alanlar", "10", "Süre = dakika ");
        ini.setValue("Başlık", "Oda No", "Oda Numarası");
        ASSERT_TRUE(ini.save());
    }
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    // Keys keep the order they were added in, not numeric or text order: 2, 1, 10.
    EXPECT_EQ(ini.keys("ALANLAR"), QStringList({"2", "1", "10"}));
    EXPECT_EQ(ini.value("alanlar", "10"), "Süre = dakika ");
    EXPECT_EQ(ini.value("Başlık", "oda no"), "Oda Numarası");
    EXPECT_EQ(ini.sections(), QStringList({"Alanlar", "Başlık"}));
    ini.setValue("ALANLAR", "1", "ICHAT2");
    EXPECT_EQ(ini.keys("Alanlar"), QStringList({"2", "1", "10"})) << "replacing keeps the place";
    // removeKey reports true when the key was there, matched without regard to case.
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
    // The bytes come from the program's own Windows-1254 encoder, so loading must decode the
    // Turkish letters in section, key and value alike.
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
    // Set before save; the check below needs the group and other read bits off while the owner
    // still reads the value.
    ini.setOwnerOnly(true);
    ini.setValue("SQL Server Params", "Numeric Pswd Encrypted", "gizli");
    ASSERT_TRUE(ini.save());
    const auto perms = QFile(dir.filePath("Database.ini")).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    EXPECT_TRUE(readAll(dir.filePath("Database.ini")).contains("Numeric Pswd Encrypted=gizli"));
}

// Each line is UTF-8 when it decodes as such, else Windows-1254; a file whose lines are in two
// encodings was read on a guess and is never written back.
TEST(IniFileTest, DecodesLineByLineAndRewritesOnlyWhatItReadCleanly)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *section, *key, *expected;
        bool clean;
    };
    // 'clean' says whether the load should count as clean and hence whether save should succeed; a
    // byte order mark and bare LF endings still count as clean.
    const Case cases[] = {
        {"UTF-8 throughout", "[Hotel]\r\nVeri Tabanı Dosyası=DB/OTEL.db\r\n", "Hotel",
         "Veri Tabanı Dosyası", "DB/OTEL.db", true},
        {"Windows-1254 throughout",
         TextCodec::encodeWindows1254("[Hotel]\r\nVeri Tabanı Dosyası=DB/ŞUBE.db\r\n"),
         "Hotel", "Veri Tabanı Dosyası", "DB/ŞUBE.db", true},
        {"one stray byte in a comment",
         "; kopyalandı \xA0 eski sunucudan\r\n[Hotel]\r\nVeri Tabanı Dosyası=DB/OTEL.db\r\n",
         "Hotel", "Veri Tabanı Dosyası", "DB/OTEL.db", false},
        {"one Windows-1254 value among UTF-8 lines",
         "[Hotel]\r\nVeri Tabanı Dosyası=DB/OTEL.db\r\nUnvan=\xDE\xFDrket\r\n", "Hotel",
         "Unvan", "Şırket", false},
        {"a byte order mark", "\xEF\xBB\xBF[Hotel]\nVeri Tabanı Dosyası=DB/OTEL.db\n", "Hotel",
         "Veri Tabanı Dosyası", "DB/OTEL.db", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Database.ini");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();

        IniFile ini(path);
        ASSERT_TRUE(ini.load());
        EXPECT_EQ(ini.value(c.section, c.key, "<yok>"), c.expected);
        EXPECT_EQ(ini.readCleanly(), c.clean);
        // Any change makes save try to write; for an unclean file it must fail and leave the bytes
        // untouched.
        ini.setValue("SQL Server Params", "Login Name", "SA");
        EXPECT_EQ(ini.save(), c.clean);
        if (c.clean) {
            IniFile again(path);
            ASSERT_TRUE(again.load());
            EXPECT_TRUE(again.readCleanly()) << "what we write is UTF-8";
            EXPECT_EQ(again.value(c.section, c.key), c.expected);
            EXPECT_EQ(again.value("SQL Server Params", "Login Name"), "SA");
        } else {
            EXPECT_EQ(readAll(path), c.bytes) << "the file stays as it was";
            EXPECT_TRUE(ini.problem().contains(path)) << ini.problem().toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Database.ini"}));
    }
}

TEST(IniFileTest, CommentsAndUnknownLinesSurviveARewrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Database.ini");
    // CRLF endings, blank lines, a commented-out setting, a line with no '=' and spaces around '='
    // all appear, so an unchanged save must reproduce each exactly.
    const QByteArray before = "; Otelin veritabanı seçimi\r\n"
                              "\r\n"
                              "[Database]\r\n"
                              "SQL Server 2000=0\r\n"
                              "; eski ayar: SQL Server 2000=1\r\n"
                              "bu satır anlaşılmıyor\r\n"
                              "\r\n"
                              "; dosya\r\n"
                              "[Hotel]\r\n"
                              "Veri Tabanı Dosyası = DB/OTEL.db\r\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();

    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path), before) << "a file read and written unchanged stays byte for byte";

    // A new key goes after the section's last key line and before its trailing comments, a
    // replaced key is rewritten as key=value without the spaces, and a new section is appended
    // after a blank line and ends with one.
    ini.setValue("Database", "Yeni", "1");
    ini.setValue("Hotel", "Veri Tabanı Dosyası", "DB/YENI.db");
    ini.setValue("Otel", "Program Tarihi Gece Raporu Alınca Değişsin", "1");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path),
              QByteArray("; Otelin veritabanı seçimi\r\n"
                         "\r\n"
                         "[Database]\r\n"
                         "SQL Server 2000=0\r\n"
                         "Yeni=1\r\n"
                         "; eski ayar: SQL Server 2000=1\r\n"
                         "bu satır anlaşılmıyor\r\n"
                         "\r\n"
                         "; dosya\r\n"
                         "[Hotel]\r\n"
                         "Veri Tabanı Dosyası=DB/YENI.db\r\n"
                         "\r\n"
                         "[Otel]\r\n"
                         "Program Tarihi Gece Raporu Alınca Değişsin=1\r\n"
                         "\r\n"));
    EXPECT_EQ(ini.keys("Database"), QStringList({"SQL Server 2000", "Yeni"}));

    // A section written anew keeps its place and its comments.
    ini.clearSection("Database");
    ini.setValue("Database", "SQL Server 2000", "1");
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(readAll(path).startsWith("; Otelin veritabanı seçimi\r\n"
                                         "\r\n"
                                         "[Database]\r\n"
                                         "; eski ayar: SQL Server 2000=1\r\n"
                                         "bu satır anlaşılmıyor\r\n"
                                         "SQL Server 2000=1\r\n"
                                         "\r\n"
                                         "; dosya\r\n"
                                         "[Hotel]\r\n"))
        << readAll(path).toStdString();
}

} // namespace
