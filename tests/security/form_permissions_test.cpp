/*
 * Tests FormPermissions on each database engine. Form rights come from USERD rows keyed by group
 * and form caption; when no row matches, they come from a user level read through a callback. The
 * fixture passes a lambda that returns its own `level` field, so each case sets `level` before it
 * asks. The "Güvenlik Sistemi Devrede" switch decides whether the openers check anything at all.
 * ApplyFormRights, rightsFor and menuRights turn row flags or levels into command and menu rights.
 * Refusal wording and the recording of asked form names are checked at the end.
 */
#include "security/FormPermissions.h"
#include "support/RoutinesFixture.h"

#include <QFile>

namespace {

using Kind = FormPermissions::FormKind;

class FormPermissionsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        r = std::make_unique<RoutinesFixture>(*t);
        // The level callback captures `this`, so assigning `level` between calls changes what
        // FormPermissions sees without building it again.
        rights = std::make_unique<FormPermissions>(
            r->sql, r->params, r->messages, t->home(), [this] { return level; });
    }
    void security(bool on)
    {
        // The switch is stored as the text "1" or "0". With "0", the opener test expects every
        // opener to pass and ApplyFormRights to return nothing.
        r->params.WriteParam("Yetkilendirme", "Güvenlik Sistemi Devrede", on ? "1" : "0");
    }
    // LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY, RAPOR
    void addRow(const QString &group, const QString &form, QList<int> flags)
    {
        // The statement has eleven placeholders: group, form, then one per flag column in the
        // order listed above. `flags` must therefore hold exactly nine values.
        QVariantList binds = { group, form };
        for (int f : flags)
            binds << f;
        t->exec("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,"
                "RAPOR) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
            binds);
    }
    std::unique_ptr<RoutinesFixture> r;
    std::unique_ptr<FormPermissions> rights;
    // Starts at 0. In the table below, level 0 with no matching row cannot even list.
    int level = 0;
};

TEST_P(FormPermissionsTest, RowsDecideElseTheLevel)
{
    addRow("G", "Dahili Tanımları", { 0, 1, 1, 1, 1, 1, 1, 1, 1 });
    addRow("G", "Tarifeler", { 1, 0, 0, 0, 0, 0, 0, 0, 0 });
    // A flag of -1 counts as granted. The cases expect Rehber to list and change at level 0, yet
    // refuse picking at level 7 because SEC is 0.
    addRow("G", "Rehber", { -1, 0, -1, 0, 0, 0, 0, 0, 0 }); // yes as older files wrote it
    // A row with an empty group. The cases show it never grants listing, even with LISTE set.
    addRow("", "Tarifeler", { 1, 1, 1, 1, 1, 1, 1, 1, 1 });

    enum Check { List, Change, Pick };
    struct Case
    {
        const char *group;
        const char *form;
        int level;
        Check check;
        bool allowed;
    };
    // With no row, the Kurlar cases show the level thresholds: level 1 lists, level 2 still cannot
    // pick or change, and level 3 picks and changes. A row, when present, overrides the level both
    // ways: Dahili Tanımları refuses listing at level 7, and Tarifeler lists at level 0.
    const Case cases[] = {
        { "G", "Dahili Tanımları", 7, List, false }, // the row forbids it even at level 7
        { "G", "Dahili Tanımları", 7, Change, true },
        { "G", "Tarifeler", 0, List, true },
        { "G", "Tarifeler", 7, Change, false },
        { "G", "Rehber", 0, List, true },
        { "G", "Rehber", 0, Change, true },
        { "G", "Rehber", 7, Pick, false },
        { "G", "REHBER", 0, List, true }, // captions compare without case
        { "G", "Kurlar", 1, List, true }, // no row: level 1 lists but does not change
        { "G", "Kurlar", 1, Change, false },
        { "G", "Kurlar", 0, List, false },
        { "G", "Kurlar", 3, Change, true },
        { "G", "Kurlar", 2, Pick, false },
        { "G", "Kurlar", 3, Pick, true },
        { "H", "Tarifeler", 1, List, true }, // another group's row does not count
        { "", "Tarifeler", 7, List, false }, // an empty group never lists by a row
        { "", "Tarifeler", 0, Change, true },
    };
    for (const Case &c : cases) {
        // The trace prints `check` as its enum number (0 List, 1 Change, 2 Pick), so a failure
        // names the case.
        SCOPED_TRACE(std::string(c.group) + "/" + c.form + " level " + std::to_string(c.level)
            + " check " + std::to_string(c.check));
        level = c.level;
        // The same case table drives all three queries, chosen by `check`.
        const bool allowed = c.check == List ? rights->CanList(c.group, c.form)
            : c.check == Change              ? rights->CanChange(c.group, c.form)
                                             : rights->CanPick(c.group, c.form);
        EXPECT_EQ(allowed, c.allowed);
    }
    level = 1;
    rights->CanChange("G", "Kurlar");
    // Each check writes a status line naming the group, form and right. Here it is the change
    // check ("Yenileme") for Kurlar at level 1.
    EXPECT_EQ(t->ui().lastStatus(0), "G İçin Kurlar Formunda Yenileme Yetkisi Kontrol Edildi");
}

TEST_P(FormPermissionsTest, OpenersFollowTheSwitchAndTheFormKind)
{
    addRow("G", "Tarifeler", { 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    addRow("G", "Secim", { 0, 0, 0, 0, 1, 0, 0, 0, 0 });
    level = 7;
    security(false);
    EXPECT_TRUE(rights->mayOpenList(Kind::StdList, "G", "Tarifeler", 0));
    EXPECT_TRUE(rights->mayShowModal(Kind::GridList, "G", "Tarifeler", 0));
    EXPECT_TRUE(rights->mayOpenTable("G", "Tarifeler"));
    // An empty optional here means rights were not applied while the switch is off.
    EXPECT_FALSE(rights->ApplyFormRights("G", "Tarifeler"));

    security(true);
    // With the switch on, an all-zero row refuses the opener even at level 7.
    EXPECT_FALSE(rights->mayOpenList(Kind::StdList, "G", "Tarifeler", 0));
    EXPECT_FALSE(rights->mayShowModal(Kind::SimpleDialog, "G", "Tarifeler", 1));
    // Kind::Other is expected to pass mayShowModal unchecked, even though the row refuses
    // everything.
    EXPECT_TRUE(rights->mayShowModal(Kind::Other, "G", "Tarifeler", 0)) << "not checked";
    EXPECT_FALSE(rights->mayOpenTable("G", "Tarifeler"));
    EXPECT_FALSE(rights->mayOpenList(Kind::StdList, "G", "Secim", 0));
    // The row grants only SEC. With the last argument 1 the StdList opener accepts that, while
    // with 0 it refuses.
    EXPECT_TRUE(rights->mayOpenList(Kind::StdList, "G", "Secim", 1)) << "picking is enough";
    // For Kind::Other the SEC flag does not open the list, as the message says that kind needs the
    // change right.
    EXPECT_FALSE(rights->mayOpenList(Kind::Other, "G", "Secim", 0)) << "others need change";
    level = 1;
    // No Kurlar row, so the level decides: level 1 opens with 0 as the last argument but not with
    // -1.
    EXPECT_TRUE(rights->mayOpenList(Kind::StdList, "G", "Kurlar", 0));
    EXPECT_FALSE(rights->mayOpenList(Kind::StdList, "G", "Kurlar", -1));

    EXPECT_FALSE(rights->checkUserScreen());
    // checkUserScreen returns a status that is false at level 1 and carries this error text. Level
    // 5 passes.
    EXPECT_EQ(rights->checkUserScreen().error(), "Yetki Seviyeniz 4 ten büyük olmalıdır");
    level = 5;
    EXPECT_TRUE(rights->checkUserScreen());
}

TEST_P(FormPermissionsTest, CommandAndMenuRights)
{
    security(true);
    addRow("G", "Tarifeler", { 1, 1, 0, 0, 1, 0, 1, 0, 1 });
    // LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR: the report right is set, detail not.
    addRow("G", "Tarifeler Menu", { 1, 0, 1, 0, 1, 0, 1, 0, 1 });
    level = 2;
    // Level 2 is ignored because a "G"/"Tarifeler" row exists. `fromRow` reports that the row was
    // used.
    const std::optional<FormRights> applied = rights->ApplyFormRights("G", "Tarifeler");
    ASSERT_TRUE(applied);
    EXPECT_TRUE(applied->fromRow);
    EXPECT_TRUE(applied->add);
    EXPECT_FALSE(applied->change);
    EXPECT_TRUE(applied->print);
    EXPECT_FALSE(applied->detail);
    EXPECT_TRUE(applied->report);
    // The status names both the form row and its "<caption> Menu" row, so ApplyFormRights reads
    // both.
    EXPECT_EQ(t->ui().lastStatus(0), "User : G    Form : Tarifeler  ve  Tarifeler Menu ");

    // With no row at level 2, add and pick are granted and change is not.
    const FormRights byLevel = rights->rightsFor("G", "Kurlar");
    EXPECT_FALSE(byLevel.fromRow);
    EXPECT_TRUE(byLevel.add);
    EXPECT_FALSE(byLevel.change);
    // Level 2 grants pick here, although the opener test needs level 3 to pick at Kurlar.
    EXPECT_TRUE(byLevel.pick) << "the command's threshold is lower than the opener's";

    const std::optional<QList<bool>> menu = rights->menuRights("G", "Tarifeler", 12);
    ASSERT_TRUE(menu);
    // Trace against the menu row 1,0,1,0,1,0,1,0,1: indexes 0–6 copy LISTE through YAZDIR. Index 7
    // is RAPOR (1), index 8 is DETAY (0), and indexes 9–11, past the columns, are on by RAPOR.
    const QList<bool> expected
        = { true, false, true, false, true, false, true, true, false, true, true, true };
    EXPECT_EQ(*menu, expected) << "item 7 by RAPOR, 8 by DETAY, the tenth on by RAPOR";
    level = 1;
    // No row at level 1: both requested menu items are off.
    EXPECT_EQ(*rights->menuRights("G", "Kurlar", 2), QList<bool>({ false, false }));
}

TEST_P(FormPermissionsTest, RefusalTexts)
{
    // The three wordings differ: Standard uses Turkish letters, ShowFormModal uses plain ASCII,
    // and OpenTableForm also reorders the subject.
    EXPECT_EQ(rights->refusalText("G", "Tarifeler", FormPermissions::Wording::Standard),
        "G Kodlu Grup veya Kullanıcının Tarifeler Formunu Açma Yetkisi Yok");
    EXPECT_EQ(rights->refusalText("G", "Tarifeler", FormPermissions::Wording::ShowFormModal),
        "G Kodlu Grup veya Kullanicinin Tarifeler Formunu Acma Yetkisi Yok");
    EXPECT_EQ(rights->refusalText("G", "ICHAT", FormPermissions::Wording::OpenTableForm),
        "G Kodlu Kullanicinin ve Grubun ICHAT Formunu Acma Yetkisi Yok");
    EXPECT_EQ(rights->commandRefusalText(), "Bu İşlemi Yapmak İçin Yetkiniz Yok !");
    // Once "Ozel Yetkiniz Yok Mesajı" is set, both refusals show that text instead of their
    // built-in wording.
    r->params.WriteParam("Sistem", "Ozel Yetkiniz Yok Mesajı", "Yöneticinize başvurunuz");
    rights->refuse("G", "Tarifeler", FormPermissions::Wording::Standard);
    rights->refuseCommand();
    EXPECT_EQ(t->ui().texts("info"),
        (QStringList { "Yöneticinize başvurunuz", "Yöneticinize başvurunuz" }))
        << "the site's own text stands for a refused command too";
}

TEST_P(FormPermissionsTest, FormNamesAreRecordedOnceWhileAsked)
{
    level = 1;
    rights->CanList("G", "Tarifeler");
    // With "Form Adı Kaydet Modu" unset, checking a right creates no form-name record.
    EXPECT_FALSE(rights->formNames().exists());

    r->params.WriteParam("Sistem", "Form Adı Kaydet Modu", "1");
    rights->CanList("G", "Tarifeler");
    rights->CanChange("G", "Kurlar");
    rights->CanList("G", "Tarifeler");
    // Captions are kept in the order first asked, and a repeated caption is not added again.
    EXPECT_EQ(rights->formNames().captions(), QStringList({ "Tarifeler", "Kurlar" }));
}

INSTANTIATE_ENGINES(FormPermissionsTest);

} // namespace
