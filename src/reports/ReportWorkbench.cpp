/*
 * Carries the report design workbench's work apart from its screen. run() checks a typed statement
 * and journals it, then either runs it as a command or opens it into the workbench's own query,
 * which is closed and reopened on each query run. textLayout() builds a text definition from the
 * result's columns, and tableStructure() lists a table's fields. The save and read methods keep
 * preview definitions under "Rpr/" and grid reports under "RprX/" in the home directory.
 */
#include "reports/ReportWorkbench.h"

#include "data/IniFile.h"
#include "data/TFSDM.h"
#include "reports/ReportDefinition.h"
#include "security/RecordHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringConverter>

ReportWorkbench::ReportWorkbench(TFSDM &sdm)
    : m_sdm(sdm), m_query(&sdm.DB(), sdm.ui())
{
    m_query.eNotClrCT = true;
}

namespace {

// The text of PostgreSQL's Unicode-escaped names and strings (U&"\0055SER", with an
// escape character of its own after UESCAPE), so that the refusal below sees the name the
// server will see. Anything else stays as written.
QString unicodeEscapesDecoded(const QString &sql)
{
    // Matches a UESCAPE clause starting exactly where the quoted text ended, optionally after
    // blanks and comments; its one captured character replaces the backslash as the escape.
    static const QRegularExpression escapeClause(
        QStringLiteral("\\G(?:\\s|/\\*.*?\\*/|--[^\\n]*\\n)*UESCAPE\\s*'(.)'"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        // Only "U&" directly followed by a quote opens an escaped text; everything else is copied
        // one character at a time.
        const bool prefix = i + 2 < n && sql.at(i).toUpper() == QLatin1Char('U')
            && sql.at(i + 1) == QLatin1Char('&')
            && (sql.at(i + 2) == QLatin1Char('"') || sql.at(i + 2) == QLatin1Char('\''));
        if (!prefix) {
            out += sql.at(i++);
            continue;
        }
        const QChar quote = sql.at(i + 2);
        QString body;
        qsizetype j = i + 3;
        // A doubled quote adds one quote to the body; the first lone quote ends it, and an
        // unclosed text runs to the end of the statement.
        for (; j < n; ++j) {
            if (sql.at(j) != quote) {
                body += sql.at(j);
            } else if (j + 1 < n && sql.at(j + 1) == quote) {
                body += quote;
                ++j;
            } else {
                break;
            }
        }
        const qsizetype end = qMin(j + 1, n);
        QChar escape = QLatin1Char('\\');
        const QRegularExpressionMatch clause = escapeClause.match(sql, end);
        if (clause.hasMatch())
            escape = clause.captured(1).at(0);
        QString decoded;
        for (qsizetype k = 0; k < body.size(); ++k) {
            if (body.at(k) != escape) {
                decoded += body.at(k);
                continue;
            }
            // The escape followed by four hex digits, or by "+" and six, becomes that code point,
            // and k then skips past the digits.
            const bool wide = k + 1 < body.size() && body.at(k + 1) == QLatin1Char('+');
            const qsizetype digits = wide ? 6 : 4;
            bool ok = false;
            const uint code = body.mid(k + (wide ? 2 : 1), digits).toUInt(&ok, 16);
            if (ok && body.mid(k + (wide ? 2 : 1), digits).size() == digits) {
                const char32_t c = char32_t(code);
                decoded += QString::fromUcs4(&c, 1);
                k += (wide ? 1 : 0) + digits;
            } else {
                // Anything else after the escape, including too few hex digits, keeps the escape
                // as written.
                decoded += escape; // a doubled escape character stands for itself
                if (k + 1 < body.size() && body.at(k + 1) == escape)
                    ++k;
            }
        }
        // The decoded text goes back between its quotes without the "U&" prefix; since i resumes
        // just past the closing quote, any UESCAPE clause is copied on as ordinary text.
        out += quote + decoded + quote;
        i = end;
    }
    return out;
}

} // namespace

bool ReportWorkbench::isForbidden(const QString &sql)
{
    // A quoted name is caught as written ("user", [USER]); an escaped one once decoded.
    const QString s = unicodeEscapesDecoded(sql).toUpper();
    const auto has = [&s](const char *word) { return s.contains(QLatin1String(word)); };
    return has("USER") || has("CONFIG")
           || (has("FOLYOISL") && (has("DELETE") || has("UPDATE")));
}

Result<ReportWorkbench::Outcome> ReportWorkbench::run(const QString &line)
{
    using R = Result<Outcome>;
    if (isForbidden(line))
        return R::failure(forbiddenText());
    QString sql = line;
    // The refusal is checked on the statement as typed; afterwards every BUGUN, even inside a
    // longer word or a string, becomes the program date literal.
    sql.replace(QLatin1String("BUGUN"), m_sdm.programDates().ProgramDateLiteral());
    if (sql.trimmed().isEmpty())
        return R::failure(QStringLiteral("Önce SQL i Yazıp, Çalıştırmalısınız."));
    // The author's statement runs as written; the journal keeps who ran what.
    m_sdm.journal().JournalStatement(m_sdm.ProgramDate(), m_sdm.login().userCode, sql);
    Outcome out;
    if (!ReportDefinition::isQuery(sql)) {
        // A failure is reported (box and error log) as every shared statement's is.
        if (!m_sdm.sql().Command(sql, {}, SqlExecutor::OnError::Report))
            return R::failure(QString());
        return out;
    }
    m_query.Close();
    m_query.eTableName.clear();
    m_query.setCommandText(sql);
    // A query written here may read the whole history: it is bounded as a report's is.
    m_sdm.sql().applyTimeout(m_sdm.DB());
    if (Status s = m_query.Open(); !s)
        return R::failure(s.error());
    // The history entry is written only once the query has opened, so a failing query is in the
    // statement journal but not in the record history.
    RecordHistory history(m_sdm.DB(), m_sdm.messages(), m_sdm.clock(),
                          [this] { return m_sdm.login().userCode; },
                          [this] { return m_sdm.startup().stationName; });
    history.WriteLogEntry(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"),
                          sql.left(100));
    // The workbench shows every row it has read: its reports are written on the result.
    if (Status s = m_query.FetchAll(); !s)
        return R::failure(s.error());
    out.query = true;
    out.rows = m_query.RecordCount();
    out.table = m_query.TableNameFind();
    return out;
}

QString ReportWorkbench::placeholderName(const QString &field, ColumnType type)
{
    switch (type) {
    case ColumnType::Identity:
    case ColumnType::Integer:
    case ColumnType::BigInt:
    case ColumnType::Bool:
        // For example, a Float "Tutar" gives "$Tutar:N", an Integer "Adet" gives ">Adet:N", a Date
        // "Tarih" gives "Tarih:D", and text keeps the bare name.
        return QLatin1Char('>') + field + QStringLiteral(":N");
    case ColumnType::Float:
        return QLatin1Char('$') + field + QStringLiteral(":N");
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::DateTime:
        return field + QStringLiteral(":D");
    default:
        return field;
    }
}

QStringList ReportWorkbench::textLayout(const QList<Column> &columns)
{
    // The date, clock and taken-at header fields sit after 78 blanks.
    const QString right(78, QLatin1Char(' '));
    QStringList lines = {QString(),
                         QStringLiteral("Varnelo"),
                         right + QStringLiteral("Tarih       : [BUGUN   ]"),
                         right + QStringLiteral("Saat        :   [BUSAAT]"),
                         right + QStringLiteral("Alındığı T. : [GTARIH  ]"),
                         QString(),
                         QString(25, QLatin1Char(' '))
                             + QStringLiteral("............      LİSTESİ  "),
                         QString(),
                         QString()};
    QString captions, rule, detail;
    for (const Column &c : columns) {
        // Hidden columns and any 7 pixels wide or less are left out of the layout.
        if (!c.visible || c.width <= 7)
            continue;
        const QString name = placeholderName(c.field, c.type);
        // A column of 120 pixels gets width 15, and one of 400 is capped at 20. The placeholder
        // "$Tutar:N" has 8 characters and so needs at least 10 to fit its brackets.
        int width = qMin(c.width / 8, 20);
        if (width < name.size() + 2)
            width = int(name.size()) + 2;
        captions += QLatin1Char(' ') + c.caption.leftJustified(width, QLatin1Char(' '));
        rule += QLatin1Char(' ') + QString(width, QLatin1Char('-'));
        // Caption, dashes and placeholder each take a leading blank plus the same width, so the
        // three lines stay aligned.
        detail += QStringLiteral(" [") + name.leftJustified(width - 2, QLatin1Char(' '))
                  + QLatin1Char(']');
    }
    lines << QLatin1Char(' ') + captions << QLatin1Char(' ') + rule
          << QLatin1Char('{') + detail + QLatin1Char('}');
    return lines;
}

QString ReportWorkbench::typeName(const TDDField &field)
{
    switch (field.type) {
    // Text shows its width, as in "String(30)", and all three date and time kinds show as "Date";
    // a type outside these cases gives "UnKnown".
    case ColumnType::Text: return QStringLiteral("String(%1)").arg(field.width);
    case ColumnType::Integer: return QStringLiteral("Integer");
    case ColumnType::BigInt: return QStringLiteral("LargeInt");
    case ColumnType::Float: return QStringLiteral("Float");
    case ColumnType::Bool: return QStringLiteral("Boolean");
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::DateTime: return QStringLiteral("Date");
    case ColumnType::Blob: return QStringLiteral("Byte");
    case ColumnType::Identity: return QStringLiteral("AutoNumber");
    case ColumnType::Memo: return QStringLiteral("Memo");
    }
    return QStringLiteral("UnKnown");
}

Result<QStringList> ReportWorkbench::tableStructure(const QString &table)
{
    // The table's fields without its rows.
    TDDSet structure(&m_sdm.DB(), m_sdm.ui());
    structure.eTableName = table;
    structure.eFilter = QStringLiteral("1=0");
    structure.eNotSetNumFZero = true;
    if (Status s = structure.Open(); !s)
        return Result<QStringList>::failure(s.error());
    QStringList lines = {table, QString(), QString(),
                         QStringLiteral("Field Name          Field Type "),
                         QStringLiteral("---------------     ------------")};
    for (const TDDField &f : structure.Fields())
        lines << f.name.leftJustified(15, QLatin1Char(' ')) + QStringLiteral(" :  ") + typeName(f);
    structure.Close();
    return lines;
}

Result<QString> ReportWorkbench::saveForPreview(const QString &text)
{
    // With no user code, the module's login state itself is changed to "Rapor", so every later
    // reader of the user code sees it too.
    if (m_sdm.login().userCode.isEmpty()) {
        LoginState state = m_sdm.login();
        state.userCode = QStringLiteral("Rapor");
        m_sdm.setLogin(state);
    }
    QString name = m_sdm.login().userCode.left(8);
    // The name stays a file of "Rpr/" whatever the code holds.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (name == QLatin1String("..") || name == QLatin1String("."))
        name = QStringLiteral("Rapor");
    const QString path = m_sdm.home().filePath(QStringLiteral("Rpr/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier definition in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Result<QString>::failure(path + QStringLiteral(" Tasarımı Kaydedilemedi"));
    }
    file.write(text.toUtf8());
    if (!file.commit())
        return Result<QString>::failure(path + QStringLiteral(" Tasarımı Kaydedilemedi"));
    return name;
}

QString ReportWorkbench::gridReportPath(const QString &title) const
{
    return m_sdm.home().filePath(QStringLiteral("RprX/") + title);
}

Status ReportWorkbench::saveGridReport(const QString &path, const QString &sql,
                                       const QList<SectionColumn> &columns)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    // The existing file is loaded first so its other sections are kept; only the DBG columns and
    // the SQL key are set.
    ini.load();
    ColumnSection::put(ini, gridViewName(), columns);
    ini.setValue(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"),
                 IniFile::oneLineValue(sql));
    if (!ini.save())
        return Status::failure(path + QStringLiteral(" Tasarımı Kaydedilemedi"));
    return {};
}

Result<ReportWorkbench::GridReport> ReportWorkbench::readGridReport(const QString &path)
{
    using R = Result<GridReport>;
    IniFile ini(path);
    // A missing path, a directory, or a file that fails to load all give the same "not found"
    // failure.
    if (!QFileInfo(path).isFile() || !ini.load())
        return R::failure(path + QStringLiteral(" Dosyası Bulunamadı"));
    GridReport r;
    r.sql = ini.value(QStringLiteral("Rapor Tasarim"), QStringLiteral("SQL"));
    r.columns = ColumnSection::read(ini, gridViewName());
    return r;
}
