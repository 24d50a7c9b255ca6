/*
 * Tests screen captions kept in the LANGCAPT table and menu captions kept in an ini file.
 * FormCaptions::buildTable seeds one row per component for a form, once only. captions then
 * prefers a row's filled language column, then a translation shipped with the program, then the
 * design text. spread copies non-empty translations to every row with the same caption.
 * MenuTranslation::translate reads menu captions from the file and writes in the ones it lacks.
 */
#include "data/IniFile.h"
#include "forms/FormCaptions.h"
#include "forms/MenuTranslation.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

namespace {

// Runs once for each engine registered by INSTANTIATE_ENGINES; `t` comes from EngineTest.
class FormCaptionsTest : public EngineTest
{
};

TEST_P(FormCaptionsTest, RowsFirstThenShippedTranslationsThenTheDesign)
{
    const QList<FormCaptions::Component> components { { "AEkle", "&Ekle " },
        { "LabelICHAT", "Dahili" }, { "LabelX", "Hiç bilinmeyen" } };
    // The first build inserts one row per component, three here. The second build for the same
    // form inserts none, so repeated calls do not duplicate rows.
    const Result<int> built = FormCaptions::buildTable(t->db(), "FCalls", components);
    ASSERT_TRUE(built) << built.error().toStdString();
    EXPECT_EQ(*built, 3);
    EXPECT_EQ(*FormCaptions::buildTable(t->db(), "FCalls", components), 0) << "built once";
    EXPECT_EQ(t->scalar("SELECT LANG1 FROM LANGCAPT WHERE COMPNAME='AEkle'").toString(), "Add")
        << "the shipped translation written in for the translator";

    // Writing LANG1 by hand makes the row's own text differ from the shipped translation, so the
    // order of the lookup can be seen.
    t->exec("UPDATE LANGCAPT SET LANG1='Internal Line' WHERE COMPNAME='LabelICHAT'");
    // Language 1 reads LANG1, while language 0 gives the design text, as the Turkish lookup below
    // shows.
    const auto english = FormCaptions::captions(t->db(), "FCalls", components, 1);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->value("LabelICHAT"), "Internal Line") << "the site's own first";
    EXPECT_EQ(english->value("AEkle"), "Add");
    EXPECT_EQ(english->value("LabelX"), "Hiç bilinmeyen") << "nothing to show: the design";
    const QList<FormCaptions::Component> receiver { { "ALANADI", "Alan Adı" } };
    // The same component name ALANADI gets a different shipped translation on each form, so
    // shipped translations are keyed by form as well as by component.
    EXPECT_EQ(FormCaptions::captions(t->db(), "FMesajListesi", receiver, 1)->value("ALANADI"),
        "Receiver Name") << "the messages' receiver, not a field";
    EXPECT_EQ(FormCaptions::captions(t->db(), "FFormList", receiver, 1)->value("ALANADI"), "Field Name");
    const auto turkish = FormCaptions::captions(t->db(), "FCalls", components, 0);
    EXPECT_EQ(turkish->value("LabelICHAT"), "Dahili");

    // Spreading gives a row's filled translations to every screen with that caption.
    t->exec("INSERT INTO LANGCAPT (FORMNAME,COMPNAME,CAPTION,LANG2) VALUES ('FOther','L1','Dahili','Nebenstelle')");
    // The list gives translations per language starting at LANG1. Only the first is filled, so
    // FOther's LANG2 keeps Nebenstelle.
    ASSERT_TRUE(FormCaptions::spread(t->db(), "Dahili", { "Extension", "", "", "", "" }));
    EXPECT_EQ(t->scalar("SELECT LANG1 FROM LANGCAPT WHERE FORMNAME='FOther'").toString(), "Extension");
    EXPECT_EQ(t->scalar("SELECT LANG2 FROM LANGCAPT WHERE FORMNAME='FOther'").toString(), "Nebenstelle")
        << "an empty translation is not spread";
}

INSTANTIATE_ENGINES(FormCaptionsTest);

TEST(MenuTranslation, TheFileGivesCaptionsAndCollectsTheMissingOnes)
{
    QTemporaryDir dir;
    // A level-0 item's key is 'Menu ' plus its name, and a level-1 item's key has '..' in front of
    // that.
    IniFile file(dir.filePath("SANTRALFMainMM.Ln2"));
    file.setValue("ENGLISH", "..Menu Sisteme Giris", "Sign In");
    const QList<MenuTranslation::Item> items { { 0, "Sistem", "&Sistem" },
        { 1, "Sisteme Giris", "Sisteme &Giris" }, { 1, "Yeni Bir Şey", "Yeni Bir Şey" } };
    // Sistem has no entry in the file, yet it comes back as System and is then written to the
    // file. An item with no translation anywhere returns its own text and is also written, so a
    // translator finds it in the file.
    EXPECT_EQ(MenuTranslation::translate(file, "ENGLISH", items),
        (QStringList { "System", "Sign In", "Yeni Bir Şey" }));
    EXPECT_EQ(file.value("ENGLISH", "Menu Sistem"), "System");
    EXPECT_EQ(file.value("ENGLISH", "..Menu Yeni Bir Şey"), "Yeni Bir Şey")
        << "collected for the translator";
}

} // namespace
