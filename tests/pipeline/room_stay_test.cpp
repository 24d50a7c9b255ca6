#include "pipeline/PricingFixture.h"

#include "pipeline/FolioPosting.h"

#include <gtest/gtest.h>

namespace {


// The stay a call's look-up brings is the one the posting would read itself, and it is
// never handed to a later call: a guest may leave between two calls of one room.
class RoomStayTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('105','105')");
        t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('106','106')"); // nobody in 106
        t->exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('107',NULL)"); // an office phone
        t->exec("INSERT INTO CIN (KNO,ODANO,KONAKLAMA,EK3,FOLYOIND) VALUES (7001,'105','SATIS',"
                "'K',10)");
    }
};

TEST_P(RoomStayTest, TheStayComesWithTheLookUpOnceAndAsThePostingReadsIt)
{
    const struct
    {
        const char *what;
        const char *extension;
        bool given;  // a stay (or its absence) came with the look-up
        bool stays;  // someone stays in the room
    } cases[] = {
        {"a guest's room", "105", true, true},
        {"an empty room", "106", true, false},
        {"an extension without a room", "107", true, false},
        {"an extension that is not defined", "999", false, false},
    };
    for (const auto &c : cases) {
        PricingFixture p(*t);
        p.tariffs.rememberAnswers();
        p.tariffs.expect(QStringLiteral("02125551234"), QString::fromLatin1(c.extension));
        const std::optional<QVariantList> stay = p.tariffs.takeRoomStay(QString::fromLatin1(c.extension));
        ASSERT_EQ(stay.has_value(), c.given) << c.what;
        if (!c.given)
            continue;
        const std::optional<FolioPosting::Stay> read = FolioPosting::stayOf(*stay);
        ASSERT_EQ(read.has_value(), c.stays) << c.what;
        if (c.stays) {
            EXPECT_DOUBLE_EQ(read->folio, 7001) << c.what;
            EXPECT_DOUBLE_EQ(read->discount, 10) << c.what;
            EXPECT_EQ(read->kind, "SATIS") << c.what;
            EXPECT_EQ(read->mark, "K") << c.what;
        }
        EXPECT_FALSE(p.tariffs.takeRoomStay(QString::fromLatin1(c.extension))) << c.what << ": given once";
    }

    // The guest leaves; the room's next call in the round finds its extension known and
    // brings no stay, so the posting reads the room afresh.
    PricingFixture p(*t);
    p.tariffs.rememberAnswers();
    p.tariffs.expect(QStringLiteral("02125551234"), QStringLiteral("105"));
    t->exec("DELETE FROM CIN");
    p.tariffs.expect(QStringLiteral("02125559999"), QStringLiteral("105"));
    EXPECT_FALSE(p.tariffs.takeRoomStay(QStringLiteral("105")));
    // Nor is the stay of one extension given for another.
    p.tariffs.expect(QStringLiteral("02125550000"), QStringLiteral("106"));
    EXPECT_FALSE(p.tariffs.takeRoomStay(QStringLiteral("105")));
}

INSTANTIATE_ENGINES(RoomStayTest);

} // namespace
