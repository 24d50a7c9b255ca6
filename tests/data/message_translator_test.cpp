/*
 * Tests MessageTranslator against each engine's LANG table, and ShippedTranslations' parser.
 * Before any language is set, text passes untouched; in another language a message is first stored
 * with itself as translation, the next call asks the user once and keeps the answer, and a shipped
 * translation is used and stored without asking. Captions are matched ignoring '&' marks, doubled
 * '&&' and trailing spaces.
 */
#include "data/MessageTranslator.h"
#include "data/ShippedTranslations.h"
#include "support/TestDatabase.h"

namespace {

class MessageTranslatorTest : public EngineTest
{
protected:
    // Counts every LANG row, whatever its language.
    int rows() { return t->scalar("SELECT COUNT(*) FROM LANG").toInt(); }
};

TEST_P(MessageTranslatorTest, AMessageIsRecordedThenAskedForThenTranslated)
{
    MessageTranslator translator(t->db(), &t->ui());
    const QString message = "Oda 101'in faturası kapandı";
    EXPECT_EQ(translator.Translate(message), message);
    EXPECT_EQ(rows(), 0) << "Turkish touches no table";

    translator.setLanguage("english");
    EXPECT_EQ(translator.Translate(message), message) << "met for the first time";
    EXPECT_EQ(t->scalar("SELECT TRANSLATION FROM LANG WHERE LANG='ENGLISH'").toString(), message);
    EXPECT_TRUE(t->ui().texts("input").isEmpty());

    // The queued text is the answer the scripted interface gives when next asked for input.
    t->ui().inputs << QString("Room 101's folio is closed");
    EXPECT_EQ(translator.Translate(message), "Room 101's folio is closed") << "asked the second time";
    ASSERT_EQ(t->ui().texts("input").size(), 1);
    EXPECT_EQ(translator.Translate(message), "Room 101's folio is closed") << "and not again";
    EXPECT_EQ(t->ui().texts("input").size(), 1);
    EXPECT_EQ(rows(), 1);

    EXPECT_EQ(translator.Translate("Kayıt Yok!"), "No Record!") << "a shipped translation";
    EXPECT_EQ(t->scalar("SELECT TRANSLATION FROM LANG WHERE SENTENCE='Kayıt Yok!'").toString(),
        "No Record!");
}

INSTANTIATE_ENGINES(MessageTranslatorTest);

TEST(ShippedTranslations, CaptionsAreFoundWithoutTheirMarks)
{
    const ShippedTranslations list
        = ShippedTranslations::parse("# comment\nEkle\tAdd\nTanitim & Destek\tAbout\nbozuk\n");
    EXPECT_EQ(list.findCaption("&Ekle "), "Add");
    EXPECT_EQ(list.findCaption("Tanitim && Destek"), "About");
    EXPECT_EQ(list.findCaption("bozuk"), "");
    EXPECT_FALSE(ShippedTranslations::of("ENGLISH").isEmpty()) << "English ships";
    EXPECT_TRUE(ShippedTranslations::of("KLINGON").isEmpty());
}

} // namespace
