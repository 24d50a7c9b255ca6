/*
 * Tests how ReportDefinition reads report definition files and the string helpers it uses on their
 * SQL. DefinitionFiles gives each test a temporary home folder behind a HomeFolder, with helpers
 * that write and read files relative to it. load is checked for the folder it searches (the normal
 * one, the server one or a full path), for how it splits the SQL line, the optional output-kind
 * line and the layout, for the copies it leaves, and for its error text. parse, titleOf,
 * prepareSql, isQuery and addConditions are tested on plain strings.
 */
#include "data/HomeFolder.h"
#include "reports/ReportDefinition.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DefinitionFiles : public testing::Test
{
protected:
    // HomeFolder is built over the temporary directory, which the dir member already holds when
    // SetUp runs.
    void SetUp() override { home = std::make_unique<HomeFolder>(dir.path()); }
    void write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = dir.path() + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &relative)
    {
        QFile f(dir.path() + "/" + relative);
        // A missing file reads as a marker, so a copy that was never written fails the comparison
        // visibly instead of matching empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
    std::unique_ptr<HomeFolder> home;
};

// The kind line " 0 5 " yields kind 5. In the field names, the ^, + and ~ markers and the :N
// suffix are dropped and the # field is left out.
TEST_F(DefinitionFiles, LoadSplitsSqlKindAndLayoutAndWritesTheCopies)
{
    // Windows-1254, CR LF, the kind line with blanks in it.
    const QByteArray file = "SELECT * FROM SANTRAL\r\n 0 5 \r\n\xdd\xc7 HAT L\xdd"
                            "STES\xdd\r\n{[^ICHAT][+KONTUR][#NO][~2FIYAT:N]}\r\n";
    write("RPR/IHGGL.RPR", file);
    const Result<ReportDefinition> d = ReportDefinition::load(*home, "IHGGL.RPR", false);
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d->sql, "SELECT * FROM SANTRAL");
    EXPECT_EQ(d->outputKind, 5);
    EXPECT_EQ(d->layout,
        QStringList(
            { QString::fromUtf8("İÇ HAT LİSTESİ"), "{[^ICHAT][+KONTUR][#NO][~2FIYAT:N]}" }));
    EXPECT_EQ(d->title, QString::fromUtf8("İÇ HAT LİSTESİ"));
    EXPECT_EQ(d->fieldNames, QStringList({ "ICHAT", "KONTUR", "2FIYAT" }));
    EXPECT_EQ(d->kind, TemplateKind::Definition);
    // The Rprs copy keeps the original bytes, while the Tsr copy holds only the layout, as UTF-8
    // with LF line ends.
    EXPECT_EQ(read("Rprs/IHGGL.RPR"), file) << "the copy is the file as it was";
    EXPECT_EQ(QString::fromUtf8(read("Tsr/IHGGL.RPR")),
        QString::fromUtf8("İÇ HAT LİSTESİ\n{[^ICHAT][+KONTUR][#NO][~2FIYAT:N]}\n"));
}

TEST_F(DefinitionFiles, ServerVariantFullPathsAndMissingFiles)
{
    write("Rpr/A.RPR", "SELECT 1\n[X]\n");
    write("RprSS/A.RPR", "SELECT 2\n[X]\n");
    EXPECT_EQ(ReportDefinition::load(*home, "A.RPR", false)->sql, "SELECT 1");
    EXPECT_EQ(ReportDefinition::load(*home, "A.RPR", true)->sql, "SELECT 2");

    write("baska/B.RPR", "SELECT 3\n7\n[X]\n");
    const Result<ReportDefinition> full
        = ReportDefinition::load(*home, dir.path() + "/baska/B.RPR", false);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full->name, "B.RPR");
    // Kind 7 holds only when FR3/B.FR3 exists in the home folder; otherwise the kind falls back to
    // 2.
    EXPECT_EQ(full->outputKind, 2) << "kind 7 without its FR3 layout falls back to Excel";
    write("FR3/B.FR3", "<layout/>");
    EXPECT_EQ(ReportDefinition::load(*home, dir.path() + "/baska/B.RPR", false)->outputKind, 7);

    const Result<ReportDefinition> missing = ReportDefinition::load(*home, "YOK.RPR", false);
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().endsWith("YOK.RPR Rapor Dosyasi Bulunamadi"));
}

// What is wrong with a definition that cannot be used says where to look: its place, its
// rights or its content.
TEST_F(DefinitionFiles, MissingUnreadableAndEmptyFilesAreToldApart)
{
    write("Rpr/BOS.RPR", "");
    write("Rpr/BOSLUK.RPR", "  \r\n\r\n \t\r\n");
    // The name exists but is a directory, which gives the unreadable case rather than the missing
    // one.
    QDir().mkpath(dir.path() + "/Rpr/KLASOR.RPR"); // not a file: it cannot be read
    const struct
    {
        const char *name;
        const char *ending;
    } cases[] = {
        {"YOK.RPR", "YOK.RPR Rapor Dosyasi Bulunamadi"},
        {"BOS.RPR", "BOS.RPR Rapor Dosyası boş: ilk satırında SQL cümlesi olmalı"},
        {"BOSLUK.RPR", "BOSLUK.RPR Rapor Dosyası boş: ilk satırında SQL cümlesi olmalı"},
        {"KLASOR.RPR", "KLASOR.RPR Rapor Dosyası okunamadı: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<ReportDefinition> d = ReportDefinition::load(*home, c.name, false);
        ASSERT_FALSE(d.ok());
        EXPECT_TRUE(d.error().contains(QString::fromUtf8(c.ending))) << d.error().toStdString();
        // Only the missing file uses the Bulunamadi wording.
        EXPECT_EQ(d.error().contains("Bulunamadi"), QString(c.name) == "YOK.RPR");
        // No failure leaves a layout copy behind.
        EXPECT_FALSE(QFile::exists(dir.path() + "/Tsr/" + c.name)) << "no layout is written";
    }
}

TEST(ReportDefinition, ParseTextWithoutKindOrLayout)
{
    // A single line is all SQL, with no kind and no layout.
    ReportDefinition d = ReportDefinition::parse("X.RPR", "DELETE FROM SANTRAL");
    EXPECT_EQ(d.sql, "DELETE FROM SANTRAL");
    EXPECT_FALSE(d.outputKind.has_value());
    EXPECT_TRUE(d.layout.isEmpty());

    d = ReportDefinition::parse("X.RPR", "SELECT 1\nRAPOR\n12a\n");
    EXPECT_FALSE(d.outputKind.has_value()) << "a line that is not a number is layout";
    EXPECT_EQ(d.layout, QStringList({ "RAPOR", "12a" }));

    d = ReportDefinition::parse("X.SBL", "SELECT 1\n[A:D] [B]\n{[C]}");
    // For .SBL files, names come from every line, inside braces or not, with suffixes such as :D
    // dropped.
    EXPECT_EQ(d.fieldNames, QStringList({ "A", "B", "C" })) << "every line of a .SBL";
}

TEST(ReportDefinition, TitleIsTheLastLineNamingAListOrReport)
{
    // The last matching line wins; spaced-out letters still match, and no match gives an empty
    // title.
    EXPECT_EQ(
        ReportDefinition::titleOf({ "Gunluk Rapor", "x", "Cagri listesi", "y" }), "Cagri listesi");
    EXPECT_EQ(ReportDefinition::titleOf({ "R A P O R U", "toplam" }), "R A P O R U");
    EXPECT_EQ(ReportDefinition::titleOf({ "hiçbiri" }), "");
}

TEST(ReportDefinition, SqlAsItRuns)
{
    // BUGUN becomes the date literal, double quotes become single quotes and * becomes %.
    EXPECT_EQ(
        ReportDefinition::prepareSql(
            "SELECT * FROM SANTRAL WHERE TARIH=BUGUN AND ARANANNO LIKE \"0*\"", "'2024-03-15'"),
        "SELECT * FROM SANTRAL WHERE TARIH='2024-03-15' AND ARANANNO LIKE '0%'");
    EXPECT_TRUE(ReportDefinition::isQuery("SELECT 1"));
    EXPECT_TRUE(ReportDefinition::isQuery("   select 1"));
    EXPECT_TRUE(ReportDefinition::isQuery("TRANSFORM SUM(X) SELECT"));
    EXPECT_FALSE(ReportDefinition::isQuery("DELETE FROM X WHERE A IN (SELECT 1)"));
    // Three leading blanks pass and lower case passes, but four leading blanks do not; TRANSFORM
    // counts as a query, while a SELECT nested in a DELETE does not.
    EXPECT_FALSE(ReportDefinition::isQuery("    SELECT 1"));
    // The condition is ANDed in front of every WHERE, in each part of the UNION; a query with no
    // WHERE comes back unchanged.
    EXPECT_EQ(ReportDefinition::addConditions("SELECT * FROM A WHERE X=1 UNION SELECT * FROM B "
                                              "WHERE Y=2",
                  "Z=3"),
        "SELECT * FROM A WHERE Z=3 AND X=1 UNION SELECT * FROM B WHERE Z=3 AND Y=2");
    EXPECT_EQ(ReportDefinition::addConditions("SELECT * FROM A", "Z=3"), "SELECT * FROM A");
}

} // namespace
