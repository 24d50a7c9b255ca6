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
    if (!formName.isEmpty()) {
        set.eFilter = QStringLiteral("FORMADI=:FORMADI");
        set.setParam(QStringLiteral("FORMADI"), formName);
        // A screen without a row yet gets one under its own name.
        set.events.OnNewRecord = [formName](TDDSet &s) {
            s.SetFieldValue(QStringLiteral("FORMADI"), formName);
        };
    }
    const struct
    {
        const char *field, *caption;
        bool memo;
    } fields[] = {
        { "FORMADI", "Formun Adı", false },
        { "CAPTION", "Formun Başlığı", false },
        { "WSTATE", "Büyüklüğü (1:Normal/2:Max)", false },
        { "MAXKAYIT", "Max Kayıt Sayısı", false },
        { "LBASLIK", "Liste Başlığı", false },
        { "KBASLIK", "Kayıt Başlığı", false },
        { "DBASLIK", "Detay Başlığı", false },
        { "LGIRIS", "Listeden Giriş", false },
        { "DGIRIS", "Detaydan Giriş", false },
        { "TARIHALANI", "Açılıştaki Tarih Alanı", false },
        { "TABALAN", "Grup Alanı", false },
        { "TABGENISLIK", "Grup Genişliği", false },
        { "TABSQL", "Grup SQl", false },
        { "TABS", "Gruplar", true },
        { "ETABLENAME", "Table Adı", false },
        { "ECOLUMNS", "Alanları", false },
        { "EORDER", "Sıralaması", false },
        { "EFILTER", "Filtresi", false },
        { "ZORUNLUALAN", "Zorunlu Alanlar", true },
        { "ETIKETLER", "Değişen Etiketler", true },
        { "WIDTH", "Genişlik", false },
        { "HEIGHT", "Yükseklik", false },
    };
    for (const auto &f : fields) {
        const QString field = QLatin1String(f.field);
        const QString caption = QString::fromUtf8(f.caption);
        if (QLatin1String(f.field) != QLatin1String("ETIKETLER")
            && QLatin1String(f.field) != QLatin1String("WIDTH")
            && QLatin1String(f.field) != QLatin1String("HEIGHT")
            && QLatin1String(f.field) != QLatin1String("EFILTER"))
            addColumn(field, caption);
        if (f.memo)
            addRecordMemo(field, caption);
        else
            addRecordField(field, caption);
    }

    m_controls->eTableName = QStringLiteral("FORMDETAY");
    m_controls->eFilter = QStringLiteral("FORMADI=:FORMADI");
    m_controls->eOrder = QStringLiteral("SIRALAMA");
    m_controls->events.BeforeOpen = [this](TDDSet &controls) {
        controls.setParam(QStringLiteral("FORMADI"), tDBG().FieldByName(QStringLiteral("FORMADI")));
        return Status {};
    };
    setDetail(m_controls.get());
    DetailTitle = QStringLiteral(":FORMADI");
    const struct
    {
        const char *field, *caption;
    } controls[] = { { "FORMDETAYID", "Form Detay No" }, { "FORMADI", "Form Adı" },
        { "SAHIBI", "Sahibi" }, { "TABLOADI", "Tablo Adı" }, { "ALANADI", "Alan Adı" },
        { "ALANTIPI", "Alan Tipi" }, { "ALANUZUNLUK", "Alan Uzunluğu" },
        { "ALANETIKETI", "Alan Etiketi" }, { "ETIKETUZAKLIGI", "Etiket Uzaklığı" },
        { "UST", "Üst" }, { "SOL", "Sol" }, { "YUKSEKLIK", "Yükseklik" },
        { "GENISLIK", "Genişlik" }, { "GORUNUR", "Görünür" }, { "SIRALAMA", "Sıralama" } };
    for (const auto &c : controls)
        DBD()->setCaption(QLatin1String(c.field), QString::fromUtf8(c.caption));
}

TFFormList::~TFFormList() = default;
