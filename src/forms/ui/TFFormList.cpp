/*
 * Edits the FORMLAR row of one screen, or of every screen, together with the FORMDETAY rows of the
 * controls designed on it. A single field table drives both views of the row. A field with a
 * display label becomes a list column, and every field becomes a record editor of its kind,
 * labelled by editorCaption when one is given. The lines set m_controls is owned here. Its
 * BeforeOpen and OnNewRecord hooks read FORMADI from the current main row, so the lines follow the
 * screen that is selected.
 */
#include "forms/ui/TFFormList.h"

#include "data/TFSDM.h"
#include "forms/ui/StdGrid.h"

TFFormList::TFFormList(TFSDM &sdm, const QString &formName, QWidget *parent)
    : TFStdDev(sdm, parent), m_controls(std::make_unique<TDDSet>(&sdm.DB(), sdm.ui()))
{
    setObjectName(QStringLiteral("FFormList"));
    setWindowTitle(QStringLiteral("Form Listesi"));
    TDDSet &set = tDBG();
    set.eTableName = QStringLiteral("FORMLAR");
    set.eOrder = QStringLiteral("FORMADI");
    // An empty formName leaves the list unfiltered and adds no new-record hook.
    if (!formName.isEmpty()) {
        set.eFilter = QStringLiteral("FORMADI=:FORMADI");
        set.setParam(QStringLiteral("FORMADI"), formName);
        // A screen without a row yet gets one under its own name.
        set.events.OnNewRecord = [formName](TDDSet &s) {
            s.SetFieldValue(QStringLiteral("FORMADI"), formName);
        };
    }

    // Size is the two-value choice of the window state. The other kinds map one to one onto the
    // addRecord helpers in the switch below.
    enum Kind { Text, Memo, Spin, Check, Size };
    const struct
    {
        const char *field, *caption;
        Kind kind;
        const char *editorCaption; // where the editor says it otherwise
    } fields[] = {
        { "FORMADI", "Formun Adı", Text, nullptr },
        { "CAPTION", "Formun Başlığı", Text, nullptr },
        { "WSTATE", "Büyüklüğü (1:Normal/2:Max)", Size, "Form Büyüklüğü" },
        { "MAXKAYIT", "Max Kayıt Sayısı", Spin, nullptr },
        { "LBASLIK", "Liste Başlığı", Text, nullptr },
        { "KBASLIK", "Kayıt Başlığı", Text, nullptr },
        { "DBASLIK", "Detay Başlığı", Text, nullptr },
        { "LGIRIS", "Listeden Giriş", Check, "Listeden Giriş Yapılamasın" },
        { "DGIRIS", "Detaydan Giriş", Check, "Detay Listeden Giriş Yapılamasın" },
        { "TARIHALANI", "Açılıştaki Tarih Alanı", Text, nullptr },
        { "TABALAN", "Grup Alanı", Text, nullptr },
        { "TABGENISLIK", "Grup Genişliği", Spin, nullptr },
        { "TABSQL", "Grup SQl", Text, nullptr },
        { "TABS", "Gruplar", Memo, nullptr },
        { "ETABLENAME", "Table Adı", Text, nullptr },
        { "ECOLUMNS", "Alanları", Text, nullptr },
        { "EORDER", "Sıralaması", Text, nullptr },
        { "EFILTER", nullptr, Text, "Filtresi" },
        { "ZORUNLUALAN", "Zorunlu Alanlar", Memo, nullptr },
        { "ETIKETLER", nullptr, Memo, "Değişen Etiketler" },
        { "ETIKETPASIF", nullptr, Check, "Etiketleri Kullanma" },
        { "WIDTH", nullptr, Spin, "Genişlik" },
        { "HEIGHT", nullptr, Spin, "Yükseklik" },
    };
    for (const auto &f : fields) {
        const QString field = QLatin1String(f.field);
        // Fields without a display label are not columns of the list.
        if (f.caption)
            addColumn(field, QString::fromUtf8(f.caption));
        // editorCaption takes precedence for the record page. For example, WSTATE's editor reads
        // "Form Büyüklüğü" while its column keeps "Büyüklüğü (1:Normal/2:Max)".
        const QString caption = QString::fromUtf8(f.editorCaption ? f.editorCaption : f.caption);
        switch (f.kind) {
        case Text: addRecordField(field, caption); break;
        case Memo: addRecordMemo(field, caption); break;
        case Spin: addRecordSpin(field, caption); break;
        case Check: addRecordCheck(field, caption); break;
        case Size:
            // The stored values 1 and 2 match the "1:Normal/2:Max" wording of the list column.
            addRecordChoice(field, caption,
                { { QStringLiteral("Normal"), 1 }, { QStringLiteral("Maximum"), 2 } });
            break;
        }
    }

    // The controls designed on the screen, as lines of its row.
    m_controls->setObjectName(QStringLiteral("tFormDetay"));
    m_controls->eTableName = QStringLiteral("FORMDETAY");
    m_controls->eFilter = QStringLiteral("FORMADI=:FORMADI");
    m_controls->eOrder = QStringLiteral("SIRALAMA");
    // Runs before each open of the lines, so reopening them after moving on the list fetches the
    // controls of the newly selected screen.
    m_controls->events.BeforeOpen = [this](TDDSet &controls) {
        controls.setParam(QStringLiteral("FORMADI"), tDBG().FieldByName(QStringLiteral("FORMADI")));
        return Status {};
    };
    // A new control line takes the current screen's name, which keeps it inside the FORMADI filter
    // of the lines.
    m_controls->events.OnNewRecord = [this](TDDSet &controls) {
        controls.SetFieldValue(
            QStringLiteral("FORMADI"), tDBG().FieldByName(QStringLiteral("FORMADI")));
    };
    setLines(m_controls.get());
    const struct
    {
        const char *field, *caption;
        bool visible;
    } controls[] = { { "FORMDETAYID", "Form Detay No", false }, { "FORMADI", "Form Adı", false },
        { "SAHIBI", "Sahibi", false }, { "TABLOADI", "Tablo Adı", true },
        { "ALANADI", "Alan Adı", true }, { "ALANTIPI", "Alan Tipi", true },
        { "ALANUZUNLUK", "Alan Uzunluğu", false }, { "ALANETIKETI", "Alan Etiketi", false },
        { "ETIKETUZAKLIGI", "Etiket Uzaklığı", false }, { "UST", "Üst", true },
        { "SOL", "Sol", true }, { "YUKSEKLIK", "Yükseklik", true },
        { "GENISLIK", "Genişlik", true }, { "GORUNUR", "Görünür", true },
        { "SIRALAMA", "Sıralama", true }, { "LTABLOSQL", "LTABLOSQL", false },
        { "LLISTEALANI", "LLISTEALANI", false }, { "LKEYALANI", "LKEYALANI", false },
        { "SECIMLISTESI", "SECIMLISTESI", true }, { "OBJEADI", "OBJEADI", true },
        { "CLASSNAME", "CLASSNAME", true }, { "PARENT", "PARENT", true } };
    // The third value decides which line columns are shown. For example, FORMDETAYID and LTABLOSQL
    // stay hidden while ALANADI and SECIMLISTESI appear.
    for (const auto &c : controls)
        addLineColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.visible);
}

TFFormList::~TFFormList() = default;
