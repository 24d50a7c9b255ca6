/*
 * Checks that ChartData::read sorts a result's fields into category fields (text and dates) and
 * value fields (numbers). points gives one category and value per record, ordered by value, or by
 * date for a date category, and is empty for an unknown field. summarySql wraps a query as a
 * subquery grouped under a SUM and drops its trailing order by.
 */
#include "reports/ChartData.h"
#include "reports/ListReportRows.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

TEST(ChartData, FieldsSplitIntoCategoriesAndValuesAndPointsAreOrdered)
{
    ListReportRows rows({ "ICHAT", "TARIH", "ADET", "TUTAR" },
        { { "101", QDate(2024, 3, 15), 4, 12.5 }, { "102", QDate(2024, 3, 13), 9, 3.0 },
            { "2000", QDate(2024, 3, 14), 1, 7.25 } });
    const Result<ChartData> data = ChartData::read(rows);
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(data->categoryFields(), (QStringList { "ICHAT", "TARIH" }));
    EXPECT_EQ(data->valueFields(), (QStringList { "ADET", "TUTAR" }));
    // Looking up "tarih" finds TARIH despite the case.
    EXPECT_TRUE(data->field("tarih")->dateTime);
    EXPECT_FALSE(data->field("ICHAT")->dateTime);

    // Slices by value ascending; bars over time by date ascending.
    QStringList byValue;
    for (const ChartData::Point &p : data->points("ICHAT", "ADET"))
        byValue << p.category.toString() + "=" + QString::number(p.value);
    // ADET ascends 1, 4, 9, so the categories come out 2000, 101, 102.
    EXPECT_EQ(byValue, (QStringList { "2000=1", "101=4", "102=9" }));
    QList<double> byDate;
    for (const ChartData::Point &p : data->points("TARIH", "TUTAR"))
        byDate << p.value;
    EXPECT_EQ(byDate, (QList<double> { 3.0, 7.25, 12.5 }));
    EXPECT_TRUE(data->points("ICHAT", "YOK").isEmpty());
}

TEST(ChartData, AQueryWithoutNumbersHasNoValues)
{
    ListReportRows rows({ "ICHAT", "ARANANNO" }, { { "101", "0212" } });
    const Result<ChartData> data = ChartData::read(rows);
    ASSERT_TRUE(data.ok());
    EXPECT_TRUE(data->valueFields().isEmpty());
}

TEST(ChartData, TheSummaryDropsTheOrderByInsideItsSubQuery)
{
    EXPECT_EQ(ChartData::summarySql("SELECT ICHAT, FIYAT FROM SANTRAL WHERE 1=1 order by ICHAT",
                  "ICHAT", "FIYAT"),
        "SELECT ICHAT,SUM(FIYAT) AS FIYAT FROM (SELECT ICHAT, FIYAT FROM SANTRAL WHERE 1=1) AS "
        "TBL1 GROUP BY ICHAT");
    EXPECT_EQ(ChartData::summarySql("SELECT A, B FROM T", "A", "B"),
        "SELECT A,SUM(B) AS B FROM (SELECT A, B FROM T) AS TBL1 GROUP BY A");
}

} // namespace
