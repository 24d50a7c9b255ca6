/*
 * Checks ReportWording::translateLine, which swaps known texts in a layout line through a lookup
 * while keeping each text at its starting column. A longer translation is cut one character before
 * the next text starts, and only the last text on a line may grow. Unknown words, dash runs and
 * the given value spans stay as they are.
 */
#include "reports/ReportWording.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

TEST(ReportWording, EachTextKeepsItsColumnAndGivesWayToTheNext)
{
    const QHash<QString, QString> english { { "TÜM GÖRÜŞMELER LİSTESİ", "ALL CALLS" },
        { "Dahili", "Extension" }, { "Kullanıcı", "User" }, { "Aranan No", "Dialled Number" },
        { "Tarih", "Date" }, { "Tutar", "Amount" }, { "Süre", "Duration" }, { "Sıra", "#" }, { "Son Arama", "Last Call" } };
    // QHash::value returns an empty string for an unknown text, which is how the lookup reports
    // that a text is not known.
    const ReportWording::Lookup lookup = [&english](const QString &t) { return english.value(t); };
    const struct
    {
        const char *what;
        const char *line;
        // Spans as (start, length) that are never translated. {8, 12} covers "[GTARIH    ]", which
        // starts at column 8 and is 12 characters long.
        QList<QPair<int, int>> values;
        const char *expected;
    } cases[] = {
        { "a heading, shorter, at its column", "     TÜM GÖRÜŞMELER LİSTESİ", {},
            "     ALL CALLS" },
        { "longer ones run into the blanks and are cut one before the next",
            " Dahili   Kullanıcı  Aranan No   Tutar", {},
            " Extensio User       Dialled Num Amount" },
        { "known texts are found inside a run of words",
            "   Sıra Aranan No            Son Arama       Adet",
            {}, "   #    Dialled Number       Last Call       Adet" },
        { "the last text may grow", "Kontür  Süre", {}, "Kontür  Duration" },
        { "a label keeps its colon; a value's place is not read", "Tarih : [GTARIH    ] Süre",
            { { 8, 12 } }, "Date :  [GTARIH    ] Duration" },
        { "unknown texts and lines of dashes stay", " -------- Kontür", {}, " -------- Kontür" },
        { "nothing to translate", "", {}, "" },
    };
    // Each case's description is printed when it fails.
    for (const auto &c : cases)
        EXPECT_EQ(ReportWording::translateLine(QString::fromUtf8(c.line), lookup, c.values),
            QString::fromUtf8(c.expected))
            << c.what;
    // With no lookup given, the line comes back unchanged.
    EXPECT_EQ(ReportWording::translateLine(QString::fromUtf8(" Dahili"), {}), QString::fromUtf8(" Dahili"))
        << "no wording: as written";
}

} // namespace
