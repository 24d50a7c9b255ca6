/*
 * Checks the pure FieldChoice helpers without a database. The helpers turn chosen fields into a
 * report SELECT, offer the fields that have no grid column yet, and spread grid columns over a
 * given width. Each test feeds literal inputs and compares the result against fixed expected
 * values.
 */
#include "forms/FieldChoice.h"

#include <gtest/gtest.h>

namespace {

using Column = FormDefinition::Column;

TEST(FieldChoiceTest, TheChosenFieldsMakeTheReportsSelect)
{
    // Each case pairs the chosen fields, the select-everything switch and the sort field with the
    // exact statement text. The double spaces before FROM and ORDER BY are part of the expected
    // output, so any change to composeSelect's spacing breaks these strings.
    const struct
    {
        QStringList chosen;
        bool all;
        const char *sort;
        const char *expected;
    } cases[] = {
        {{"KODU", "ADI"}, false, "ADI", "SELECT KODU,ADI  FROM T WHERE 1=1  ORDER BY ADI"},
        {{"KODU", "ADI"}, true, "", "SELECT * FROM T WHERE 1=1 "},
        {{}, true, "KODU", "SELECT * FROM T WHERE 1=1  ORDER BY KODU"},
        {{}, false, "", "SELECT  FROM T WHERE 1=1 "}, // nothing chosen: no field list
        {{"KODU"}, false, "  ", "SELECT KODU  FROM T WHERE 1=1 "},
    };
    // When the switch is set it wins over any chosen list and gives SELECT *. A sort of only
    // blanks, as in the last case, adds no ORDER BY.
    for (const auto &c : cases)
        EXPECT_EQ(FieldChoice::composeSelect(c.chosen, "T", c.all, c.sort), c.expected)
            << c.expected;
}

TEST(FieldChoiceTest, OnlyFieldsWithoutAColumnAreOffered)
{
    // Field names are compared without regard to case, so the column 'tarih' removes TARIH from
    // the offer. The fields that remain keep the order of the input list.
    const QList<Column> columns{{"ICHAT", "İç Hat", 60}, {"tarih", "Tarih", 70}};
    EXPECT_EQ(FieldChoice::notChosen({"TARIH", "SAAT", "ICHAT", "FIYAT"}, columns),
              QStringList({"SAAT", "FIYAT"}));
}

TEST(FieldChoiceTest, TheFirstGenerationSharesTheGridOutAndNamesColumnsByTheirFields)
{
    // With 800 and four fields each column gets 190, which is (800 - 40) / 4. With 805 and two
    // fields the share is 765 / 2.
    EXPECT_EQ(FieldChoice::plainColumns({"A", "B", "C", "D"}, 800),
              QList<Column>({{"A", "A", 190}, {"B", "B", 190}, {"C", "C", 190}, {"D", "D", 190}}));
    // 765 / 2 = 382.5 goes to the even neighbour.
    EXPECT_EQ(FieldChoice::plainColumns({"A", "B"}, 805),
              QList<Column>({{"A", "A", 382}, {"B", "B", 382}}));
    // No fields give an empty column list.
    EXPECT_TRUE(FieldChoice::plainColumns({}, 800).isEmpty());
}

TEST(FieldChoiceTest, TheLaterGenerationKeepsCaptionsAndGivesTheLastColumnTheRest)
{
    const QList<Column> current{{"ICHAT", "İç Hat", 60}, {"FIYAT", "Tutar", 80}};
    // Only fields with no column in `current` take their caption from the label function. ICHAT
    // keeps İç Hat and FIYAT keeps Tutar, and TARIH, unknown to the label, falls back to its own
    // name.
    const auto label = [](const QString &f) { return f == "SAAT" ? QString("Saat") : f; };
    EXPECT_EQ(FieldChoice::captionedColumns({"SAAT", "ICHAT", "TARIH", "FIYAT"}, current, label,
                                            800),
              QList<Column>({{"SAAT", "Saat", 190},
                             {"ICHAT", "İç Hat", 190},
                             {"TARIH", "TARIH", 190},
                             {"FIYAT", "Tutar", 185}}));

    // Past fifteen columns the grid is shared by twenty, and a last column that would be
    // squeezed out keeps a usable width.
    QStringList many;
    for (int i = 0; i < 16; ++i)
        many << QString("F%1").arg(i);
    // With sixteen fields each column gets 38. The last column takes what is left of 800 after 45
    // and fifteen columns of 38, which is 185.
    const QList<Column> wide = FieldChoice::captionedColumns(many, {}, label, 800);
    ASSERT_EQ(wide.size(), 16);
    EXPECT_EQ(wide.first().width, 38); // 761 / 20
    EXPECT_EQ(wide.last().width, 800 - 45 - 15 * 38);
    const QList<Column> narrow = FieldChoice::captionedColumns(many, {}, label, 100);
    // At width 100 the share left for the last column is below kMinimumWidth, so that minimum is
    // used instead.
    EXPECT_EQ(narrow.last().width, FieldChoice::kMinimumWidth);
}

} // namespace
