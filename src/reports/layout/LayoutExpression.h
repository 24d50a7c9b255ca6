#pragma once

#include <QList>
#include <QString>

// The bracketed expressions of a layout text: [frDB."FIELD"], [LINE#], [Page#], [Date],
// [SUM(<frDB."FIELD">,MasterData1)] and variable names.
namespace LayoutExpression {

struct Part
{
    bool expression = false;
    QString text; // the literal text, or the expression without its brackets
};

// The text cut into literals and expressions; an "[" without its "]" stays text.
QList<Part> split(const QString &text);

// A field reference: <frDB."FIELD"> or frDB."FIELD" (the quotes may be missing).
bool fieldReference(const QString &expression, QString *dataset, QString *field);

// SUM(<inner>,Band) or SUM(<inner>): the inner expression and the band (may be empty).
bool sum(const QString &expression, QString *inner, QString *band);

} // namespace LayoutExpression
