/*
 * Checks ShippedTranslations parsed from tab-separated Turkish and English lines, where %1 and %2
 * mark values. find matches a whole text against a pattern and carries the values into the English
 * wording, even in a different order. A value that is itself a listed text is translated as well.
 * findCaption first tries an entry prefixed by the screen's name and a bar, then falls back to the
 * common entry.
 */
#include "data/ShippedTranslations.h"

#include <gtest/gtest.h>

namespace {

TEST(ShippedTranslationsFile, ComposedAndEscapedTextsAreFound)
{
    // Each line is Turkish, a tab, then English. An escaped n in the file becomes a real line
    // break and a doubled backslash becomes one backslash, as the first and ninth expectations
    // show.
    const ShippedTranslations list = ShippedTranslations::parse(
        "Tarih Değeri %1 Olarak Ayarlandı.\\nYanlış ise Düzeltiniz...\t"
        "The date was set to %1.\\nIf wrong, correct it...\n"
        "%1 raporunu almaya yetkili degilsiniz.\tYou are not permitted to run the %1 report.\n"
        "%1 - %2 arası\tfrom %1 to %2\n"
        "%2 kaydı %1 tablosunda\trecord %2 in table %1\n"
        "%1 Yetkileri\t%1 Permissions\n"
        "Oda Listesi\tRoom List\n"
        "%1\tanything\n"
        "Rapor Adında / ve \\\\ Kullanılamaz\t/ and \\\\ cannot be used in a report name\n"
        "Ekle\tAdd\n");
    // An empty English text means find reported no match, which is expected for the last three
    // cases.
    const struct
    {
        const char *turkish;
        const char *english;
    } cases[] = {
        { "Tarih Değeri 13.12.2026 Olarak Ayarlandı.\nYanlış ise Düzeltiniz...",
            "The date was set to 13.12.2026.\nIf wrong, correct it..." },
        { "SGGL.RPR raporunu almaya yetkili degilsiniz.",
            "You are not permitted to run the SGGL.RPR report." },
        { "01.01.2026 - 31.01.2026 arası", "from 01.01.2026 to 31.01.2026" },
        { "7 kaydı ODALAR tablosunda", "record 7 in table ODALAR" }, // values reordered
        { "Rapor Adında / ve \\ Kullanılamaz", "/ and \\ cannot be used in a report name" },
        { "Ekle", "Add" },
        { "Oda Listesi Yetkileri", "Room List Permissions" }, // a listed value translated
        { "Fiyat Tarifesi Yetkileri", "Fiyat Tarifesi Permissions" }, // one not listed kept
        { "Ekle Sil", "" }, // a pattern of nothing but a value matches nothing
        { "raporunu almaya yetkili degilsiniz.", "" }, // the value is part of the text
        { "Tarih Değeri 13.12.2026 Olarak Ayarlandı.", "" }, // the whole text, not its start
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.find(QString::fromUtf8(c.turkish)), QString::fromUtf8(c.english))
            << c.turkish;
}

// A caption is matched after its ampersand and trailing space are dropped. An empty or unknown
// screen name falls back to the entry with no screen prefix.
TEST(ShippedTranslationsFile, AScreensOwnWordingComesBeforeTheCommonOne)
{
    const ShippedTranslations list = ShippedTranslations::parse(
        "Alan Adı\tField Name\nFMesajListesi|Alan Adı\tReceiver Name\n"
        "%1 Yetkileri\t%1 Permissions\n");
    const struct
    {
        const char *caption;
        const char *screen;
        const char *english;
    } cases[] = {
        { "Alan Adı", "FMesajListesi", "Receiver Name" },
        { "&Alan Adı ", "FMesajListesi", "Receiver Name" },
        { "Alan Adı", "FFormList", "Field Name" },
        { "Alan Adı", "", "Field Name" },
        // The screen's name is not taken for a value of a pattern.
        { "Oda Yetkileri", "FYetkiTDev", "Oda Permissions" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.findCaption(QString::fromUtf8(c.caption), c.screen), QString::fromUtf8(c.english))
            << c.caption << " on " << c.screen;
}

} // namespace
