/*
 * Unit tests of PmsRecord and PmsRecordReader with no connection involved. The reader is fed byte
 * pieces the way a socket hands them over and must return only whole, well-formed records, in
 * order, dropping noise, unfinished, typeless and overlong frames. The other tests cover parsing
 * into typed fields, writing text and frames, and reading back what was written.
 */
#include "pms/PmsRecord.h"

#include <gtest/gtest.h>

namespace {

QByteArray framed(const char *text)
{
    // Wraps text in the start and end bytes the reader looks for.
    return PmsRecord::kStx + QByteArray(text) + PmsRecord::kEtx;
}

struct ReadCase
{
    const char *name;
    QList<QByteArray> pieces; // as the connection hands them over
    QStringList records; // the texts read, in order
};

class PmsRecordReadTest : public testing::TestWithParam<ReadCase>
{
};

TEST_P(PmsRecordReadTest, CutsTheStreamIntoRecords)
{
    PmsRecordReader reader;
    QStringList read;
    // One reader across all pieces, so bytes left over from one feed complete a record in a later
    // one.
    for (const QByteArray &piece : GetParam().pieces)
        for (const PmsRecord &r : reader.feed(piece))
            read << r.text();
    EXPECT_EQ(read, GetParam().records);
}

const QByteArray kPosting = framed("PA|RN105|P#42|ASOK|DA261213|TI101500|");

INSTANTIATE_TEST_SUITE_P(Cases, PmsRecordReadTest,
    testing::Values(
        ReadCase{"Whole", {kPosting}, {"PA|RN105|P#42|ASOK|DA261213|TI101500|"}},
        ReadCase{"SplitInTheMiddleOfAField",
            {kPosting.left(9), kPosting.mid(9, 3), kPosting.mid(12)},
            {"PA|RN105|P#42|ASOK|DA261213|TI101500|"}},
        ReadCase{"ByteByByte",
            [] {
                QList<QByteArray> bytes;
                for (char c : framed("LS|DA261213|TI101500|"))
                    bytes << QByteArray(1, c);
                return bytes;
            }(),
            {"LS|DA261213|TI101500|"}},
        ReadCase{"TwoInOneRead", {framed("LA|") + framed("DS|")}, {"LA|", "DS|"}},
        ReadCase{"GarbageBetweenRecords",
            {"\r\nxx" + framed("LA|") + "\x05zz\n" + framed("DE|") + "tail"}, {"LA|", "DE|"}},
        ReadCase{"UnfinishedRecordCutByANewStart",
            {QByteArray(1, PmsRecord::kStx) + "PA|RN1", framed("GO|RN101|G#7|")},
            {"GO|RN101|G#7|"}},
        ReadCase{"NoTypeIsDropped", {framed("|RN1|") + framed("x") + framed("LA|")}, {"LA|"}},
        ReadCase{"BareTypeWithoutSeparator", {framed("LA")}, {"LA|"}},
        ReadCase{"TooLongIsDropped",
            {QByteArray(1, PmsRecord::kStx) + "PA|RN" + QByteArray(PmsRecordReader::kMaxRecord, '1'),
                QByteArray(1, PmsRecord::kEtx) + framed("LA|")},
            {"LA|"}}),
    [](const testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.name); });

TEST(PmsRecordTest, FieldsKeepTheirOrderAndUnknownOnesAreKept)
{
    const std::optional<PmsRecord> r
        = PmsRecord::parse(QStringLiteral("GI|RN105|G#9001|XXwhatever|GNŞükrü Öz|Z|"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->type, "GI");
    EXPECT_EQ(r->value("RN"), "105");
    EXPECT_EQ(r->value("G#"), "9001");
    EXPECT_EQ(r->value("GN"), "Şükrü Öz");
    EXPECT_TRUE(r->value("AS").isNull());
    EXPECT_EQ(r->fields.size(), 4) << "a piece too short for an id is no field";
}

TEST(PmsRecordTest, WritesWhatItReadsAndKeepsTheFramingOutOfValues)
{
    PmsRecord r(QStringLiteral("PS"));
    // The "\x02" "C" split keeps the C out of the hex escape. The stamp adds DA and TI as yymmdd
    // and hhmmss: 2026-01-02 03:04:05 gives DA260102 and TI030405.
    r.add("RN", "105").add("GN", "A|B\x02" "C\x03").stamp(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(r.text(), "PS|RN105|GNABC|DA260102|TI030405|");
    PmsRecordReader reader;
    const QList<PmsRecord> back = reader.feed(r.frame());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first(), r);
    // Names outside ASCII travel as UTF-8 and come back whole across a split.
    PmsRecord guest(QStringLiteral("GI"));
    guest.add("GN", QStringLiteral("Çağla Işık"));
    const QByteArray bytes = guest.frame();
    // The same reader, now empty after the first record, gets this frame in two feeds cut at byte
    // 7; only the second feed can return it.
    QList<PmsRecord> split = reader.feed(bytes.left(7));
    split += reader.feed(bytes.mid(7));
    ASSERT_EQ(split.size(), 1);
    EXPECT_EQ(split.first().value("GN"), QStringLiteral("Çağla Işık"));
}

} // namespace
