#pragma once

#include "data/Result.h"
#include "data/SchemaTypes.h"
#include "data/TDDSet.h"
#include "reports/ColumnSection.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFSDM;

// The report design workbench's work apart from its screen: the statement its author types
// on the first line checked, run and journalled; the text layout made from the result's
// columns; a table's structure as text; grid reports kept in "RprX/".
class ReportWorkbench
{
public:
    explicit ReportWorkbench(TFSDM &sdm);

    // The workbench's query, which its grid shows.
    TDDSet &query() { return m_query; }
    void closeQuery() { m_query.Close(); }

    // Statements on these tables are refused: any naming USER or CONFIG, however quoted or
    // Unicode-escaped, and a DELETE or UPDATE naming FOLYOISL (the hotel's folio
    // transactions).
    static bool isForbidden(const QString &sql);
    static QString forbiddenText() { return QStringLiteral("Bu tablolarla bu islemler yapilamaz"); }

    struct Outcome
    {
        bool query = false;
        int rows = 0;
        QString table; // the query's table, for the title box
    };
    // "F2": a query opens into query(), anything else runs as a command. Every statement
    // is written to the statement journal before it runs; a query is also noted in the
    // record history (table "SQL", operation "UPDDEL").
    Result<Outcome> run(const QString &line);

    // One column of the result as the grid shows it.
    struct Column
    {
        QString caption;
        QString field;
        ColumnType type = ColumnType::Text;
        int width = 0; // pixels
        bool visible = true;
    };
    // "F3": the lines appended to the text area, a complete layout of a definition.
    static QStringList textLayout(const QList<Column> &columns);
    // The placeholder name of a field by its kind: ">" + name + ":N" for whole numbers and
    // yes/no, "$" + name + ":N" for amounts, name + ":D" for dates and times.
    static QString placeholderName(const QString &field, ColumnType type);

    // "Tablo Yapısı ": the table name, two empty lines, a header and a line per field.
    Result<QStringList> tableStructure(const QString &table);
    static QString typeName(const TDDField &field);

    // The definition "F4" shows: "Rpr/" + the first eight characters of the user code
    // ("Rapor" when nobody is logged in). Returns the bare file name.
    Result<QString> saveForPreview(const QString &text);

    // Grid reports: "RprX/" + title, the columns (section "DBG", as the definition files
    // keep them) and "Rapor Tasarim" / "SQL".
    QString gridReportPath(const QString &title) const;
    Status saveGridReport(const QString &path, const QString &sql,
                          const QList<SectionColumn> &columns);
    struct GridReport
    {
        QString sql;
        QList<SectionColumn> columns;
    };
    static Result<GridReport> readGridReport(const QString &path);
    static QString gridViewName() { return QStringLiteral("DBG"); }

private:
    TFSDM &m_sdm;
    TDDSet m_query;
};
