#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The templates a table screen writes for itself when it has none: the list template
// (".Lst") from its grid's columns and the record template (".Rpf") from its fields. A
// template that can be read is never overwritten, so one edited by hand stays.
namespace DefaultTemplates {

struct Column
{
    QString field;
    QString caption;
    int pixelWidth = 64;
    bool numeric = false;
};

// Header lines with the date, time and user on the right (English labels unless Turkish),
// the caption, then captions, dashes and the detail line of the columns.
QStringList listTemplate(const QString &caption, const QList<Column> &columns, bool turkish,
                         bool translationSwitch);
// One line per field: the name padded to 20, " : [", the name and "]".
QStringList recordTemplate(const QStringList &fields);

// Writes the lines to the file unless it can already be read.
Status ensure(const QString &path, const QStringList &lines);

} // namespace DefaultTemplates
