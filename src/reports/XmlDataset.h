#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ReportRows;

// A dataset saved as XML (UTF-8), for programs that read a report's records rather than
// its lines:
//
//   <dataset name="IHGTL.RPR">
//     <fields><field name="ICHAT" type="text"/><field name="FIYAT" type="number"/></fields>
//     <rows><row><value>101</value><value null="true"/></row></rows>
//   </dataset>
//
// Values follow the fields in order. Numbers are written in the C locale with full
// precision; dates and times as ISO 8601 text ("2024-03-15", "09:05:00",
// "2024-03-15T09:05:00"); a null value is an empty element marked null="true".
class XmlDataset
{
public:
    QString name;
    QStringList fields;
    QList<bool> numeric;
    QList<QVariantList> records;

    // Streams the records (from the first) into path; the file is replaced only when all
    // of it was written.
    static Status write(ReportRows &rows, const QString &name, const QString &path);
    // Reads a file written by write: numbers come back as numbers, everything else as text.
    static Result<XmlDataset> read(const QString &path);
};
