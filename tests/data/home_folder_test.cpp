#include "data/HomeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(HomeFolderTest, CommandLineThenEnvironmentThenTheUsersDataFolder)
{
    qputenv("SANTRAL_HOME", "/srv/santral-env");
    EXPECT_EQ(HomeFolder::resolve("/srv/santral-cli"), "/srv/santral-cli");
    EXPECT_EQ(HomeFolder::resolve(""), "/srv/santral-env");
    qunsetenv("SANTRAL_HOME");
    // The test program's own folder is writable, so it is the home.
    EXPECT_EQ(HomeFolder::resolve(""), QCoreApplication::applicationDirPath());
}

TEST(HomeFolderTest, NamesAreFoundWhateverTheirLetterCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("RPR/Alt");
    HomeFolder home(dir.path());
    const struct
    {
        const char *asked;
        const char *found; // relative to the home folder
    } cases[] = {
        {"Rpr", "RPR"},
        {"rpr\\alt", "RPR/Alt"},
        {"Rpr/ALT/Yeni.RPR", "RPR/Alt/Yeni.RPR"}, // a missing name keeps its spelling
        {"Tnm/Form.Tnm", "Tnm/Form.Tnm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(home.filePath(c.asked), dir.path() + "/" + c.found) << c.asked;
    EXPECT_EQ(home.filePath("/etc/hosts"), "/etc/hosts");
    EXPECT_TRUE(QDir(home.ensureFolder("tsr")).exists());
}

} // namespace
