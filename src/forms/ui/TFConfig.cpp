/*
 * A table screen over CONFIG limited to the running program's rows, ordered by section and key,
 * with list columns and record-page fields. Password parameters are handled at several points.
 * They are hashed before post, shown by displayValue in the list, guarded by PasswordColumn after
 * each open, and given a PasswordEditor on the record page. setSection narrows the rows to one
 * section. afterClose clears the parameter cache of sdm's params.
 */
#include "forms/ui/TFConfig.h"

#include "data/TDDSet.h"
#include "data/TFSDM.h"
#include "security/PasswordHasher.h"
#include "security/PasswordParameters.h"
#include "security/ui/PasswordColumn.h"
#include "security/ui/PasswordEditor.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// Looks the field up by name on each call and returns the row's value as text.
QString cell(const TDDSet &set, int row, const char *field)
{
    return set.value(row, set.FieldIndex(QLatin1String(field))).toString();
}

// Whether a row is a password is decided by its section and key alone, never by its value.
bool isPasswordRow(const TDDSet &set, int row)
{
    return PasswordParameters::isPasswordParameter(
        cell(set, row, "SECTIONSTR"), cell(set, row, "KEYNAME"));
}

} // namespace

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
    QLineEdit *value = addRecordField(QStringLiteral("VALUESTR"), QStringLiteral("Değeri"));
    // New rows belong to this program like every row the screen shows.
    tDBG().events.OnNewRecord = [this](TDDSet &set) {
        set.SetFieldValue(QStringLiteral("PROGNAME"), this->sdm().params().programName());
    };
    // A password typed into the table is stored as its hash, never as typed.
    tDBG().events.BeforePost = [](TDDSet &set) {
        return PasswordParameters::HashPasswordValue(set, PasswordHasher());
    };
    // A password parameter holds a hash; neither it nor its length is shown, no editor of
    // the list starts with it, and the record page's editor starts empty.
    setDisplayText([this](int row, const QString &field) -> std::optional<QString> {
        // The field name is compared ignoring case. Other columns, and value cells of ordinary
        // rows, return nullopt so the grid shows their formatted value.
        if (field.compare(QLatin1String("VALUESTR"), Qt::CaseInsensitive) != 0
            || !isPasswordRow(tDBG(), row))
            return std::nullopt;
        return PasswordParameters::displayValue(cell(tDBG(), row, "SECTIONSTR"),
            cell(tDBG(), row, "KEYNAME"), cell(tDBG(), row, "VALUESTR"));
    });
    // Runs after every open and passes the opened set's index of VALUESTR; the row test reads the
    // set given to the hook.
    tDBG().events.AfterOpen = [this](TDDSet &set) {
        PasswordColumn::protect(DBG(), set.FieldIndex(QStringLiteral("VALUESTR")),
            [&set](int row) { return isPasswordRow(set, row); });
    };
    // The editor treats its value as a password only when the set is open, has rows, and the
    // current record is a password row.
    PasswordEditor::attach(value, tDBG(), QStringLiteral("VALUESTR"), [this] {
        const TDDSet &set = tDBG();
        return set.Active() && set.RecordCount() > 0 && isPasswordRow(set, set.RecNo());
    });
    bottomLabel()->setText(sdm.DB().databaseLabel());
    bottomLabel()->setObjectName(QStringLiteral("LDatabase"));
    bottomLabel()->show();
}

void TFConfig::setSection(const QString &section)
{
    // The extra filter names a parameter, and its value is set right after.
    setExtraFilter(QStringLiteral("SECTIONSTR=:SECTIONSTR"));
    tDBG().setParam(QStringLiteral("SECTIONSTR"), section);
}

void TFConfig::afterClose()
{
    sdm().params().ClearParamCache();
}
