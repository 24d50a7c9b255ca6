#pragma once

#include <QChar>
#include <QList>
#include <QString>

// One bracketed placeholder of a layout line, "[" to the next "]" inclusive: its width is the
// exact width of the value in the output. The character after "[" may be a modifier (which
// ones depends on the line), markers may follow, and the rest is a field or special name.
class ReportPlaceholder
{
public:
    enum class Line { Header, Detail };
    enum class Align { Left, Right, Centre };
    enum class Total { Group, SubGroup, Grand };

    // The placeholders of a line, left to right. An "[" without a closing "]" is text.
    static QList<ReportPlaceholder> find(const QString &line, Line role);
    static ReportPlaceholder parse(const QString &raw, int start, Line role);

    int start = 0;
    int width = 0;
    QChar modifier; // the recognised modifier, or null
    Align align = Align::Left;
    int decimals = 0; // for numeric values
    double scale = 1; // "*M" and "/M"
    QString name; // blanks, markers and type suffix removed
    int fieldPosition = -1; // ".N": the field at that position

    bool recordNumber = false; // "#" at the third character (detail)
    bool computed = false; // "&" at the third character (detail)
    bool onTotals = false; // "&&": the difference of the two columns' totals
    int leftColumn = 0;
    int rightColumn = 0;
    QChar op;
    bool balance = false; // a computed column with "BA": " (B)", " (-)", " (A)"

    bool groupKey() const { return modifier == QLatin1Char('^'); }
    bool subGroupKey() const { return modifier == QLatin1Char('_'); }
    bool inWords() const { return modifier == QLatin1Char('%'); }
    // Whether a subtotal or grand-total line shows this column's total.
    bool showsTotal(Total total) const;

    // Cut to the width, then padded as the alignment says; "[" and "]" in the value become
    // blanks so they can never be read as a placeholder again.
    QString fit(const QString &value) const;
    static QString fit(const QString &value, int width, Align align);
    // The same, written over this placeholder's place in a line made from its layout line.
    void fitInto(QString &line, const QString &value) const;
};
