/*
 * Writes the LOG table. install puts write into the database's record change hook, so each change
 * posted through the dataset class becomes one LOG row with a short summary and a full field dump.
 * WriteLogEntry adds rows that callers describe themselves. SIFRESI fields never reach a row, and
 * a password parameter's CONFIG value is shown as *****. showRecord points a dataset at one
 * record's history, newest first.
 */
#include "security/RecordHistory.h"

#include "data/DateHelpers.h"
#include "data/Messages.h"
#include "data/TDDSet.h"
#include "data/TVarneloDB.h"
#include "security/PasswordParameters.h"

#include <QRegularExpression>

namespace {

const QString kPasswordField = QStringLiteral("SIFRESI");
// Dump lines of this length or more are left out of the dump rather than cut.
constexpr int kMaxDumpLine = 1000;

bool isPassword(const RecordChange::Field &f)
{
    return f.name.compare(kPasswordField, Qt::CaseInsensitive) == 0;
}

QString fieldText(const RecordChange &change, const char *name)
{
    for (const RecordChange::Field &f : change.fields)
        if (f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return f.newValue.toString();
    return {};
}

// The value of a parameter row that holds a password (a hash): kept, but shown masked.
bool isSecretValue(const RecordChange &change, const RecordChange::Field &f)
{
    // Section and key come from the row's own SECTIONSTR and KEYNAME new values, so a row without
    // them is not treated as secret.
    return f.name.compare(QLatin1String("VALUESTR"), Qt::CaseInsensitive) == 0
        && change.table.compare(QLatin1String("CONFIG"), Qt::CaseInsensitive) == 0
        && PasswordParameters::isPasswordParameter(
            fieldText(change, "SECTIONSTR"), fieldText(change, "KEYNAME"));
}

QString valueText(const QVariant &v, ColumnType type)
{
    // NULL and invalid values give an empty text, so an edit from NULL to an empty string counts
    // as no change.
    if (v.isNull() || !v.isValid())
        return {};
    switch (type) {
    case ColumnType::Blob: return QStringLiteral("(BLOB)");
    case ColumnType::Date: return DateHelpers::dateText(v.toDate());
    case ColumnType::Time: return DateHelpers::timeText(v.toTime());
    case ColumnType::DateTime: return DateHelpers::dateTimeText(v.toDateTime());
    default: return v.toString();
    }
}

QString shownText(const RecordChange &change, const RecordChange::Field &f, const QVariant &v)
{
    const QString text = valueText(v, f.type);
    // An empty value stays empty even for a secret, so a password set from nothing shows as an
    // empty old value, then *****.
    return text.isEmpty() || !isSecretValue(change, f) ? text : QStringLiteral("*****");
}

// Changes are compared as the texts a person would see, blobs not at all.
bool differs(const RecordChange::Field &f)
{
    return f.type != ColumnType::Blob
        && valueText(f.oldValue, f.type) != valueText(f.newValue, f.type);
}

QString noApostrophes(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char(' '));
}

} // namespace

RecordHistory::RecordHistory(TVarneloDB &db, Messages &messages, Clock clock,
    std::function<QString()> userCode, std::function<QString()> stationName)
    : m_db(db),
      m_messages(messages),
      m_clock(std::move(clock)),
      m_userCode(std::move(userCode)),
      m_stationName(std::move(stationName))
{
}

void RecordHistory::install()
{
    m_db.recordChangeHook = [this](const RecordChange &change) { return write(change); };
}

QString RecordHistory::dump(const RecordChange &change)
{
    const bool edit = change.kind == RecordChange::Kind::Edit;
    QString out;
    for (const RecordChange::Field &f : change.fields) {
        if (isPassword(f))
            continue;
        // The name is padded to 12 columns, so a changed ADI field reads "ADI         : OLD\t-->
        // NEW". Unchanged fields, and all fields of inserts and deletes, show only the new value.
        QString line = f.name.leftJustified(12) + QLatin1Char(':');
        if (edit && differs(f))
            line += QLatin1Char(' ') + shownText(change, f, f.oldValue) + QStringLiteral("\t-->");
        line += QLatin1Char(' ') + shownText(change, f, f.newValue);
        if (line.size() < kMaxDumpLine)
            out += line + QLatin1Char('\r');
    }
    return noApostrophes(out);
}

QString RecordHistory::summary(const RecordChange &change)
{
    // A deletion is summarised as BD alone, and an insert as just the "BP : " prefix.
    if (change.kind == RecordChange::Kind::Delete)
        return QStringLiteral("BD");
    QString out = QStringLiteral("BP : ");
    if (change.kind == RecordChange::Kind::Edit)
        for (const RecordChange::Field &f : change.fields)
            if (!isPassword(f) && differs(f))
                out += f.name + QLatin1Char(':') + shownText(change, f, f.oldValue)
                    + QStringLiteral("->") + shownText(change, f, f.newValue)
                    + QStringLiteral(" / ");
    // Cut to 100 characters before the apostrophes are replaced, as in "BP : FIYAT:10->12 / ".
    return noApostrophes(out.left(100));
}

Status RecordHistory::write(const RecordChange &change)
{
    // With no user tag, which Login::confirm sets only while logging is on, no row is written and
    // the post still succeeds.
    if (m_db.eUserCode.isEmpty())
        return {};
    // An edit in which no non-blob field's shown text changed writes nothing, so re-posting an
    // unchanged record leaves no row.
    if (change.kind == RecordChange::Kind::Edit) {
        bool any = false;
        for (const RecordChange::Field &f : change.fields)
            any = any || differs(f);
        if (!any)
            return {};
    }
    const QString operation = change.kind == RecordChange::Kind::Insert ? QStringLiteral("EKLE")
        : change.kind == RecordChange::Kind::Edit                       ? QStringLiteral("YENILE")
                                                                        : QStringLiteral("SIL");
    // The record number is the first field's new value as text, or the change key when the change
    // carries no fields.
    const QString recordNo = change.fields.isEmpty()
        ? change.key.toString()
        : valueText(change.fields.first().newValue, change.fields.first().type);
    const QDateTime now = m_clock();
    // The columns are 15 and 25 wide; the server refuses longer texts.
    return insert(
        { now.date(), DateHelpers::timeText(now.time()), m_db.eUserCode.left(15), operation,
            change.table.left(15), recordNo.left(25), summary(change), dump(change) },
        QStringLiteral("TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1"));
}

bool RecordHistory::WriteLogEntry(const QString &table, const QString &recordNo,
    const QString &operation, const QString &changeText)
{
    QString text = changeText;
    text.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    // The user column holds at most 5 characters of the code and 8 of the station, so SUPERVISOR
    // on KASA-PC-01 gives SUPER(KASA-PC-), 15 in all.
    const QString user = (m_userCode ? m_userCode() : QString()).left(5) + QLatin1Char('(')
        + (m_stationName ? m_stationName() : QString()).left(8) + QLatin1Char(')');
    const QDateTime now = m_clock();
    const Status s
        = insert({ now.date(), DateHelpers::timeText(now.time()), table.left(15), user.left(15),
                     operation.left(25), recordNo.left(25), text.left(100) },
            QStringLiteral("TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK"));
    // A failure is shown here and also returned as false, unlike write, which returns its Status
    // to the hook's caller.
    if (!s)
        m_messages.ShowError(s.error());
    return s.ok();
}

Status RecordHistory::insert(const QVariantList &values, const QString &columns)
{
    if (Status s = m_db.open(); !s)
        return s;
    // One ? per value, so columns and values must come in the same order and count; seven values
    // give ?,?,?,?,?,?,?.
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    return Status::of(m_db.run(QStringLiteral("INSERT INTO [LOG] (") + columns
                               + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(','))
                               + QLatin1Char(')'),
                           values));
}

QString RecordHistory::withoutHashes(const QString &text)
{
    // A summary is cut at 100 characters, so a hash may end anywhere.
    static const QRegularExpression hash(QStringLiteral("pbkdf2-sha256\\$[0-9A-Za-z+/=$]*"));
    // The plain search skips the regex for text without a hash. Each match runs from the scheme
    // over base64 and $ characters, so "A pbkdf2-sha256$600000$xy" becomes "A *****".
    if (!text.contains(QLatin1String("pbkdf2-sha256$")))
        return text;
    QString out = text;
    return out.replace(hash, QStringLiteral("*****"));
}

void RecordHistory::showRecord(TDDSet &list, const QString &table, const QString &recordNo)
{
    list.eTableName = QStringLiteral("LOGLISTESI");
    list.eFilter = QStringLiteral("KAYITNO=:KAYITNO AND TABLOADI=:TABLOADI");
    list.setParam(QStringLiteral("KAYITNO"), recordNo);
    list.setParam(QStringLiteral("TABLOADI"), table);
    // Newest entries come first, by date and then time.
    list.eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    list.eAllowedUpdateKinds = {};
}
