#include "forms/ui/TFConfig.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "security/PasswordHasher.h"
#include "security/PasswordParameters.h"

#include <QLabel>

TFConfig::TFConfig(TFSDM &sdm, QWidget *parent) : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FConfig"));
    setWindowTitle(QStringLiteral("Konfigürasyon Tablosu"));
    tDBG().eTableName = QStringLiteral("CONFIG");
    tDBG().eFilter = QStringLiteral("PROGNAME=:PROGNAME");
    tDBG().setParam(QStringLiteral("PROGNAME"), sdm.params().programName());
    tDBG().eOrder = QStringLiteral("SECTIONSTR,KEYNAME");
    addColumn(QStringLiteral("SECTIONSTR"), QStringLiteral("Bölüm"));
    addColumn(QStringLiteral("KEYNAME"), QStringLiteral("Parametre Adı"));
    addColumn(QStringLiteral("VALUESTR"), QStringLiteral("Değeri"));
    addColumn(QStringLiteral("CONFIGID"), QStringLiteral("CONFIGID"), false);
    addColumn(QStringLiteral("PROGNAME"), QStringLiteral("PROGNAME"), false);
    addRecordField(QStringLiteral("CONFIGID"), QStringLiteral("CONFIGID"), true);
    addRecordField(QStringLiteral("SECTIONSTR"), QStringLiteral("Bölüm"));
    addRecordField(QStringLiteral("KEYNAME"), QStringLiteral("Parametre Adı"));
    addRecordField(QStringLiteral("VALUESTR"), QStringLiteral("Değeri"));
    // New rows belong to this program like every row the screen shows.
    tDBG().events.OnNewRecord = [this](TDDSet &set) {
        set.SetFieldValue(QStringLiteral("PROGNAME"), this->sdm().params().programName());
    };
    // A password typed into the table is stored as its hash, never as typed.
    tDBG().events.BeforePost = [](TDDSet &set) {
        return PasswordParameters::HashPasswordValue(set, PasswordHasher());
    };
    // A password parameter holds a hash; neither it nor its length is shown.
    setDisplayText([this](int row, const QString &field) -> std::optional<QString> {
        if (field.compare(QLatin1String("VALUESTR"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const TDDSet &set = tDBG();
        const auto text = [&set, row](const char *name) {
            return set.value(row, set.FieldIndex(QLatin1String(name))).toString();
        };
        return PasswordParameters::displayValue(text("SECTIONSTR"), text("KEYNAME"), text("VALUESTR"));
    });
    bottomLabel()->setText(sdm.DB().databaseLabel());
    bottomLabel()->setObjectName(QStringLiteral("LDatabase"));
    bottomLabel()->show();
}

void TFConfig::setSection(const QString &section)
{
    setExtraFilter(QStringLiteral("SECTIONSTR=:SECTIONSTR"));
    tDBG().setParam(QStringLiteral("SECTIONSTR"), section);
}

void TFConfig::afterClose()
{
    sdm().params().ClearParamCache();
}
