#pragma once

#include "data/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class ReportRows;

// Records saved as the persisted rowset XML that ADO writes and reads, so that other
// programs open a report's records as a recordset:
//
//   <xml xmlns:s="uuid:BDC6E3F0-…" xmlns:dt="uuid:C2F41010-…" xmlns:rs="urn:schemas-microsoft-com:rowset" xmlns:z="#RowsetSchema">
//     <s:Schema id="RowsetSchema"><s:ElementType name="row" content="eltOnly">
//       <s:AttributeType name="ICHAT" rs:number="1" rs:nullable="true">
//         <s:datatype dt:type="string" dt:maxLength="10"/></s:AttributeType> …
//     </s:ElementType></s:Schema>
//     <rs:data><z:row ICHAT="101" FIYAT="12.5" TARIH="2024-03-15"/></rs:data>
//   </xml>
//
// A field's type is that of its values: whole numbers "int" (or "i8" past 32 bits), other
// numbers "float", days "date", times of day "time", instants "dateTime", everything else
// "string" as wide as its column (or, when the engine does not tell, its longest value).
// Numbers are written in the C locale, floats as the shortest text that reads back the
// same double; dates and times as ISO 8601. A null is an attribute left out. A field name
// that cannot be an attribute ("FIYAT$", "Aranan No") is written as c1, c2 … with its
// own name in rs:name.
class XmlDataset
{
public:
    QStringList fields;
    QStringList types;  // dt:type of each field
    QList<int> widths;  // dt:maxLength of each field
    QList<bool> numeric;
    QList<QVariantList> records;

    // Streams the records (from the first) into path; the file is replaced only when all
    // of it was written.
    static Status write(ReportRows &rows, const QString &path);
    // Reads such a file: numbers, dates and times come back typed, the rest as text.
    static Result<XmlDataset> read(const QString &path);
};
