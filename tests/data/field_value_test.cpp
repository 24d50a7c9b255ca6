/*
 * Checks FieldValue's two ways of reading what an engine hands back: convert parses text into a
 * date, time or date-time and reports failure, and fromDatabase must give the same value on
 * accepted text. Text is accepted in ISO and day.month.year spellings, with a leading space, a
 * time part or fractions, while impossible dates such as February 30 are refused. Values already
 * of the field's type pass through, numeric text becomes a number, and a typed null stays invalid.
 */
#include "data/FieldValue.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace {

// Dates and times come back from the engines as text in several spellings; each is read
// to the same value, and what is no date stays refused.
TEST(FieldValueTest, DatesAndTimesAreReadFromEverySpellingTheEnginesGive)
{
    const struct
    {
        ColumnType type;
        const char *text;
        QVariant expected; // invalid: refused
    } cases[] = {
        {ColumnType::Date, "2024-03-01", QDate(2024, 3, 1)},
        {ColumnType::Date, " 2024-03-01 10:00:00", QDate(2024, 3, 1)},
        {ColumnType::Date, "01.03.2024", QDate(2024, 3, 1)},
        {ColumnType::Date, "2024-02-30", QVariant()},
        {ColumnType::Date, "2024-0a-01", QVariant()},
        {ColumnType::Time, "09:30:15", QTime(9, 30, 15)},
        {ColumnType::Time, "09:30:15.250", QTime(9, 30, 15)},
        {ColumnType::Time, "09:30", QTime(9, 30)},
        {ColumnType::Time, "25:00:00", QVariant()},
        {ColumnType::DateTime, "2024-03-01 09:30:15", QDateTime(QDate(2024, 3, 1), QTime(9, 30, 15))},
        {ColumnType::DateTime, "2024-03-01T09:30:15", QDateTime(QDate(2024, 3, 1), QTime(9, 30, 15))},
        {ColumnType::DateTime, "2024-03-01", QDate(2024, 3, 1).startOfDay()},
        {ColumnType::DateTime, "2024-13-01 09:30:15", QVariant()},
    };
    // E.g. ' 2024-03-01 10:00:00' read as a Date keeps only the day, '09:30:15.250' drops the
    // milliseconds, and a bare date read as a DateTime is the start of that day.
    for (const auto &c : cases) {
        const Result<QVariant> read = FieldValue::convert(QString::fromLatin1(c.text), c.type);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(read.ok()) << c.text;
            continue;
        }
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.error().toStdString();
        EXPECT_EQ(read.value(), c.expected) << c.text;
        // fromDatabase is checked only on accepted rows, where it must agree with convert.
        EXPECT_EQ(FieldValue::fromDatabase(QString::fromLatin1(c.text), c.type), c.expected)
            << c.text;
    }
}

// What the engines give in the field's own type passes unchanged; a NULL stays no value.
TEST(FieldValueTest, ValuesOfTheFieldsOwnTypeAndNullsPass)
{
    EXPECT_EQ(FieldValue::fromDatabase(QVariant(qlonglong(7)), ColumnType::Integer), qlonglong(7));
    EXPECT_EQ(FieldValue::fromDatabase(QVariant(2.5), ColumnType::Float), 2.5);
    EXPECT_EQ(FieldValue::fromDatabase(QVariant(QString(" a ")), ColumnType::Text), " a ");
    // Digits in text are converted for an Integer field, while a Text field keeps its surrounding
    // spaces.
    EXPECT_EQ(FieldValue::fromDatabase(QVariant(QString("7")), ColumnType::Integer), qlonglong(7));
    for (ColumnType type : {ColumnType::Integer, ColumnType::Float, ColumnType::Text}) {
        // A QVariant built from a type with no value is a typed null; it must come back invalid
        // for every field type.
        const QVariant none = FieldValue::fromDatabase(QVariant(QMetaType::fromType<QString>()), type);
        EXPECT_FALSE(none.isValid());
    }
}

} // namespace
