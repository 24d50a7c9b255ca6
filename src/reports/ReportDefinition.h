#pragma once

#include "data/Result.h"
#include "reports/TemplateKind.h"

#include <QString>
#include <QStringList>

#include <optional>

class HomeFolder;

// A report definition file as written by people: line 1 the SQL statement, line 2 optionally
// the output kind, the rest the text layout. Loading keeps a copy in "Rprs/" and writes the
// layout to "Tsr/", where the text engine reads it.
class ReportDefinition
{
public:
    // reportName is a bare file name looked up in "Rpr/" (in "RprSS/" first on the server
    // when that file exists), or a full path when it holds a folder separator.
    static Result<ReportDefinition> load(
        const HomeFolder &home, const QString &reportName, bool server);
    // The parts of a definition's text, without touching any file.
    static ReportDefinition parse(const QString &name, const QString &text);

    // Writes the layout template the text engine reads: "Tsr/" + name.
    static Status saveLayout(const HomeFolder &home, const QString &name, const QStringList &layout);

    // Files a site brings in: UTF-8 when valid, else Windows-1254; CR LF, LF or CR.
    static QStringList splitLines(const QString &text);
    static Result<QStringList> readLines(const QString &path);

    // The statement as it runs: "BUGUN" becomes the program date literal, double quotes
    // become single quotes, "*'" ends a LIKE pattern as "%'".
    static QString prepareSql(const QString &sql, const QString &programDateLiteral);
    // SELECT within the first four characters or TRANSFORM within the first nine; anything
    // else is a command and produces no layout.
    static bool isQuery(const QString &sql);
    // The filter of the report dialog, put after every WHERE with " AND " behind it.
    static QString addConditions(const QString &sql, const QString &conditions);
    // Only a to z are raised, as titles were always matched ("LİSTESİ" keeps its dotted I).
    static QString upperAsciiLetters(const QString &text);
    // Whether the line, upper-cased, holds a word naming a list or report ("LİSTESİ" …).
    static bool namesReport(const QString &line);
    // The last layout line naming a list or report.
    static QString titleOf(const QStringList &layout);
    // The names the condition builder offers: the placeholders of the detail lines (of every
    // line for ".SBL"), modifiers, brackets and type suffixes removed; "#" columns skipped.
    static QStringList fieldNamesOf(const QStringList &layout, bool everyLine);

    QString name; // the file-name part; names the copies in "Rprs/", "Tsr/" and "FR3/"
    QString path; // the file read
    QString sql; // line 1, unchanged
    std::optional<int> outputKind;
    QStringList layout;
    QString title;
    QStringList fieldNames;
    TemplateKind kind = TemplateKind::Other;
};
