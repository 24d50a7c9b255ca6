#include "reports/ui/TFRehber.h"

#include "data/SqlExecutor.h"
#include "data/TFSDM.h"

TFRehber::TFRehber(TFSDM &sdm, QWidget *parent)
    : TFStdDao(sdm, parent), m_book(&sdm.DB(), sdm.ui())
{
    setObjectName(QStringLiteral("FRehber"));
    setWindowTitle(QStringLiteral("Rehber"));
    m_book.eTableName = QStringLiteral("REHBER");
    m_book.eOrder = QStringLiteral("ADISOYADI");
    m_book.ePacketRecords = 100;
    // A new row takes the next record number.
    m_book.events.OnNewRecord = [&sdm](TDDSet &s) {
        s.SetFieldValue(QStringLiteral("COUNTER"),
            qint64(qMax(1.0, sdm.sql().SQLNumber(QStringLiteral("SELECT (MAX(COUNTER)+1) FROM REHBER")))));
    };
    setDataSet(&m_book);
    addColumn(QStringLiteral("ADISOYADI"), QStringLiteral("AdiSoyadi"), 180);
    addColumn(QStringLiteral("ISTEL"), QStringLiteral("I. Tel"), 110);
    addColumn(QStringLiteral("CEPTEL"), QStringLiteral("CepTel"), 110);
    addColumn(QStringLiteral("EVTEL"), QStringLiteral("Tel"), 110);
    addColumn(QStringLiteral("FIRMA"), QStringLiteral("Firma"), 120);
    addColumn(QStringLiteral("GRUBU"), QStringLiteral("Grubu"));
    const struct
    {
        const char *field;
        const char *caption;
    } fields[] = {
        {"ADISOYADI", "AdiSoyadi"}, {"CINSIYETI", "Cinsiyeti"}, {"DYERI", "DYeri"},
        {"DTARIHI", "DTarihi"}, {"BABAADI", "BabaAdi"}, {"GRUBU", "Grubu"},
        {"YAZISMA", "Yazışma"}, {"NOT", "Not"}, {"FIRMA", "Firma"}, {"GOREVI", "Görevi"},
        {"ISADRES", "Adresi"}, {"ISADRES2", "Adresi"}, {"ISPKODU", "Alan Kodu"},
        {"ISADRES3", "Şehir / Ülke"}, {"VD", "VDairesi"}, {"VDNO", "VD No"},
        {"EMAIL", "EMail "}, {"ISTEL", "I. Tel"}, {"ISTEL2", "II. Tel"},
        {"ISTEL3", "III. Tel"}, {"ISFAXNO", "Fax"}, {"CEPTEL", "CepTel"},
        {"EVADRES", "Adresi"}, {"EVADRES2", "Adresi"}, {"EVPKODU", "P.Kod"},
        {"EVADRES3", "Şehir"}, {"EVTEL", "Tel"}, {"EVFAX", "Fax"}, {"ARACTEL", "Araç"},
    };
    for (const auto &f : fields)
        addRecordField(QLatin1String(f.field), QString::fromUtf8(f.caption));
}
