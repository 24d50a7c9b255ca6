/*
 * Reads report definition files and splits their text into the SQL statement, an optional output
 * kind and the layout. It also provides the string helpers the other report code applies to that
 * statement and layout. load finds the file, checks that it exists, can be read and is not blank,
 * keeps a byte copy in "Rprs/", passes the decoded text to parse and writes the layout through
 * saveLayout. parse relies on splitLines, titleOf and fieldNamesOf. Every member is static, and
 * calls share no state.
 */
#include "reports/ReportDefinition.h"

#include "data/HomeFolder.h"
#include "data/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Each line is written in UTF-8 with a trailing LF. QSaveFile replaces the target only when commit
// succeeds, so a failed write leaves an earlier file as it was, and false is returned when open or
// commit fails.
bool writeUtf8(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : lines)
        file.write((line + QLatin1Char('\n')).toUtf8());
    return file.commit();
}

} // namespace

QString ReportDefinition::upperAsciiLetters(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

QStringList ReportDefinition::splitLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // For "a\nb\n" the split gives "a", "b" and "", and the last is dropped. An empty text gives
    // no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the end of the last line, not an empty line
    return lines;
}

Result<QStringList> ReportDefinition::readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QStringList>::failure(file.errorString());
    return splitLines(TextCodec::decodeSiteText(file.readAll()));
}

ReportDefinition ReportDefinition::parse(const QString &name, const QString &text)
{
    ReportDefinition d;
    d.name = name;
    d.kind = templateKindOf(name);
    QStringList lines = splitLines(text);
    if (lines.size() > 1) {
        QString second = lines.at(1);
        second.remove(QLatin1Char(' '));
        bool ok = false;
        const int kind = second.toInt(&ok);
        if (ok && !second.isEmpty()) {
            d.outputKind = kind;
            lines.removeAt(1);
        }
    }
    if (!lines.isEmpty())
        d.sql = lines.takeFirst();
    d.layout = lines;
    d.title = titleOf(d.layout);
    d.fieldNames = fieldNamesOf(d.layout, d.kind == TemplateKind::PerRecord);
    return d;
}

Result<ReportDefinition> ReportDefinition::load(
    const HomeFolder &home, const QString &reportName, bool server)
{
    QString name = reportName;
    QString path;
    // A name with either separator is a path. Backslashes become slashes, and the file-name part
    // becomes the name used for the copies.
    if (reportName.contains(QLatin1Char('\\')) || reportName.contains(QLatin1Char('/'))) {
        path = QString(reportName).replace(QLatin1Char('\\'), QLatin1Char('/'));
        name = QFileInfo(path).fileName();
    } else {
        home.ensureFolder(QStringLiteral("Rpr"));
        path = home.filePath(QStringLiteral("Rpr/") + name);
        const QString serverPath = home.filePath(QStringLiteral("RprSS/") + name);
        // The server copy in "RprSS/" wins only when asked for and present. Otherwise "Rpr/" is
        // used even when the file is missing there, and the existence check below reports it.
        if (server && QFileInfo::exists(serverPath))
            path = serverPath;
    }
    if (!QFileInfo::exists(path))
        return Result<ReportDefinition>::failure(
            path + QStringLiteral(" Rapor Dosyasi Bulunamadi"));
    // A file that is there but cannot be read, or holds nothing, is named as such: the fix is
    // then its rights or its content, not its place.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<ReportDefinition>::failure(
            path + QStringLiteral(" Rapor Dosyası okunamadı: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result<ReportDefinition>::failure(
            path + QStringLiteral(" Rapor Dosyası okunamadı: ") + file.errorString());
    file.close();
    if (TextCodec::decodeSiteText(bytes).trimmed().isEmpty())
        return Result<ReportDefinition>::failure(
            path + QStringLiteral(" Rapor Dosyası boş: ilk satırında SQL cümlesi olmalı"));

    // The copy of the definition as last loaded is a convenience; failing to write it is
    // ignored.
    {
        QSaveFile copy(home.ensureFolder(QStringLiteral("Rprs")) + QLatin1Char('/') + name);
        if (copy.open(QIODevice::WriteOnly)) {
            copy.write(bytes);
            copy.commit();
        }
    }

    ReportDefinition d = parse(name, TextCodec::decodeSiteText(bytes));
    d.path = path;
    // Output kind 7 falls back to 2 when no matching ".FR3" exists. For "SATIS.RPR" the base is
    // "SATIS" and "FR3/SATIS.FR3" is looked for; every ".RPR" in the name is removed, in any
    // letter case.
    if (d.outputKind == 7) {
        QString base = name;
        base.remove(QLatin1String(".RPR"), Qt::CaseInsensitive);
        if (!QFileInfo::exists(home.filePath(QStringLiteral("FR3/") + base + ".FR3")))
            d.outputKind = 2;
    }
    // The layout must reach "Tsr/" for the definition to load. A write failure fails the whole
    // load, even though the copy in "Rprs/" may already be written.
    if (Status s = saveLayout(home, name, d.layout); !s)
        return Result<ReportDefinition>::failure(s.error());
    return d;
}

Status ReportDefinition::saveLayout(
    const HomeFolder &home, const QString &name, const QStringList &layout)
{
    const QString layoutPath = home.ensureFolder(QStringLiteral("Tsr")) + QLatin1Char('/') + name;
    const QString existing = home.filePath(QStringLiteral("Tsr/") + name);
    if (!writeUtf8(QFileInfo::exists(existing) ? existing : layoutPath, layout))
        return Status::failure(layoutPath + QStringLiteral(" yazılamadı"));
    return {};
}

// BUGUN is replaced first and case-sensitively, so "bugun" stays as it is. Then `AD LIKE "AB*"`
// becomes `AD LIKE 'AB*'` and finally `AD LIKE 'AB%'`; only a star directly before a closing quote
// changes.
QString ReportDefinition::prepareSql(const QString &sql, const QString &programDateLiteral)
{
    QString s = sql;
    s.replace(QLatin1String("BUGUN"), programDateLiteral);
    s.replace(QLatin1Char('"'), QLatin1Char('\''));
    s.replace(QLatin1String("*'"), QLatin1String("%'"));
    return s;
}

bool ReportDefinition::isQuery(const QString &sql)
{
    // Letter case is forgiven: people write "select" as often as "SELECT".
    const qsizetype select = sql.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive);
    const qsizetype transform = sql.indexOf(QLatin1String("TRANSFORM"), 0, Qt::CaseInsensitive);
    // The limits leave room for a few leading characters. "  select" has SELECT at 2 and counts,
    // while a statement whose first SELECT is at 4 or later does not.
    return (select >= 0 && select < 4) || (transform >= 0 && transform < 9);
}

QString ReportDefinition::addConditions(const QString &sql, const QString &conditions)
{
    if (conditions.trimmed().isEmpty())
        return sql;
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = sql.indexOf(QLatin1String("WHERE"), from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        // After "WHERE" and the character that follows it.
        const qsizetype cut = qMin(at + 6, sql.size());
        // For "SELECT * FROM T WHERE A=1" and "B=2", the cut falls after "WHERE " and the result
        // is "SELECT * FROM T WHERE B=2 AND A=1". A statement without any WHERE comes back
        // unchanged.
        out += sql.mid(from, cut - from) + conditions + QStringLiteral(" AND ");
        from = cut;
    }
    return out + sql.mid(from);
}

bool ReportDefinition::namesReport(const QString &line)
{
    static const QStringList words = { QStringLiteral("LİSTESİ"), QStringLiteral("R A P O R U"),
        QStringLiteral("RAPORU"), QStringLiteral("L İ S T E S İ"), QStringLiteral("L I S T"),
        QStringLiteral("LIST"), QStringLiteral("R E P O R T"), QStringLiteral("REPORT") };
    // Matching runs on the ASCII-raised line, so "listesi" matches through "LIST". The dotted
    // forms match only when the line already holds "İ".
    const QString upper = upperAsciiLetters(line);
    for (const QString &w : words)
        if (upper.contains(w))
            return true;
    return false;
}

QString ReportDefinition::titleOf(const QStringList &layout)
{
    QString title;
    for (const QString &line : layout)
        if (namesReport(line))
            title = line;
    return title;
}

QStringList ReportDefinition::fieldNamesOf(const QStringList &layout, bool everyLine)
{
    QStringList names;
    for (const QString &line : layout) {
        if (!everyLine && !(line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'))))
            continue;
        qsizetype from = 0;
        while (true) {
            const qsizetype open = line.indexOf(QLatin1Char('['), from);
            const qsizetype close = open < 0 ? -1 : line.indexOf(QLatin1Char(']'), open + 1);
            if (close < 0)
                break;
            QString name = line.mid(open + 1, close - open - 1);
            for (QChar c : QStringLiteral("~>+^[] "))
                name.remove(c);
            const qsizetype colon = name.indexOf(QLatin1Char(':'));
            // The colon and the one character after it are removed. "[^A.KODU:N]" loses its
            // modifiers and brackets to become "A.KODU:N", then loses ":N" to give "A.KODU".
            // Duplicate names are kept.
            if (colon >= 0)
                name.remove(colon, 2);
            if (!name.contains(QLatin1Char('#')))
                names << name;
            from = close + 1;
        }
    }
    return names;
}
