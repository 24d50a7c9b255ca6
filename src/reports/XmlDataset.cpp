/*
 * Saves a row source as the rowset XML described in the header, and reads such files back. write
 * streams each record as an empty z:row element into a temporary file. While doing so it merges
 * each column's kind and tracks its longest text. It then writes the declaration, namespaces and
 * schema built from those column facts into the output file, copies the records after them, and
 * closes the data and root elements by hand before committing. read walks the elements once: it
 * builds the field list from s:AttributeType and s:datatype, then types each z:row attribute by
 * its column's dt:type.
 */
#include "reports/XmlDataset.h"

#include "data/OutputFile.h"
#include "reports/ReportRows.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace {

// What a field's values are, gathered over every record before the schema is written.
enum class Kind { Unknown, Int, Float, Bool, Date, Time, DateTime, String };

// Every metatype not listed, including strings and byte arrays, counts as String.
Kind kindOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return Kind::Int;
    case QMetaType::Float:
    case QMetaType::Double: return Kind::Float;
    case QMetaType::Bool: return Kind::Bool;
    case QMetaType::QDate: return Kind::Date;
    case QMetaType::QTime: return Kind::Time;
    case QMetaType::QDateTime: return Kind::DateTime;
    default: return Kind::String;
    }
}

// The first non-null value sets the column's kind, Int and Float mix to Float, and any other mix
// becomes String. Example: Int, Int, Float gives Float; Int then Date gives String.
Kind merged(Kind seen, Kind next)
{
    if (seen == Kind::Unknown || seen == next)
        return next;
    if ((seen == Kind::Int && next == Kind::Float) || (seen == Kind::Float && next == Kind::Int))
        return Kind::Float;
    return Kind::String;
}

// Float values get the shortest text that reads back as the same double, so 12.5 stays "12.5".
// Bool becomes True or False. Times and date-times drop milliseconds and zone. Everything else,
// whole numbers included, goes through toString.
QString textOf(const QVariant &v, Kind kind)
{
    switch (kind) {
    case Kind::Float: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Kind::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: break;
    }
    switch (v.typeId()) {
    case QMetaType::Float:
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default: return v.toString();
    }
}

// XML names hold letters, digits, "_", "-" and "."; a field name that does not fit is
// written under a made-up one.
QString attributeName(const QString &field, int index)
{
    // A name must start with a letter or underscore, and a name starting with "xml" in any case is
    // refused. The index is the zero-based column position, so an unusable name in the fourth
    // column becomes "c3".
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\-]*$"));
    if (name.match(field).hasMatch()
        && !field.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
        return field;
    return QStringLiteral("c%1").arg(index);
}

// Per-column facts gathered while streaming. kind is merged over non-null values only; longest is
// the length of the longest text written; declared is the width the row source reports, or -1
// before it is read.
struct Column
{
    QString name;
    QString attribute;
    Kind kind = Kind::Unknown;
    bool wide = false; // a whole number past 32 bits
    int longest = 0;
    int declared = -1;
};

// One s:AttributeType per column, numbered from 1, with rs:name only when the attribute had to
// differ from the field name.
void writeSchema(QXmlStreamWriter &xml, const QList<Column> &columns)
{
    xml.writeStartElement(QStringLiteral("s:Schema"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    xml.writeStartElement(QStringLiteral("s:ElementType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const Column &c = columns.at(i);
        xml.writeStartElement(QStringLiteral("s:AttributeType"));
        xml.writeAttribute(QStringLiteral("name"), c.attribute);
        if (c.attribute != c.name)
            xml.writeAttribute(QStringLiteral("rs:name"), c.name);
        xml.writeAttribute(QStringLiteral("rs:number"), QString::number(i + 1));
        xml.writeAttribute(QStringLiteral("rs:nullable"), QStringLiteral("true"));
        xml.writeEmptyElement(QStringLiteral("s:datatype"));
        // The attributes land on the s:datatype element just opened by writeEmptyElement, which
        // takes attributes until the next write.
        const auto fixed = [&](const char *type, int length, int precision) {
            xml.writeAttribute(QStringLiteral("dt:type"), QLatin1String(type));
            xml.writeAttribute(QStringLiteral("dt:maxLength"), QString::number(length));
            if (precision > 0)
                xml.writeAttribute(QStringLiteral("rs:precision"), QString::number(precision));
            xml.writeAttribute(QStringLiteral("rs:fixedlength"), QStringLiteral("true"));
        };
        switch (c.kind) {
        // Example: a column that held 5000000000 is written as i8 with precision 19; any other
        // whole-number column is a 4-byte int.
        case Kind::Int: c.wide ? fixed("i8", 8, 19) : fixed("int", 4, 10); break;
        case Kind::Float: fixed("float", 8, 15); break;
        case Kind::Bool: fixed("boolean", 2, 0); break;
        case Kind::Date: fixed("date", 6, 10); break;
        case Kind::Time: fixed("time", 6, 8); break;
        case Kind::DateTime:
            xml.writeAttribute(QStringLiteral("rs:dbtype"), QStringLiteral("timestamp"));
            fixed("dateTime", 16, 19);
            break;
        // Unknown reaches here only for a column with no non-null value that the source did not
        // flag numeric. A string's length is the largest of declared, longest and 1, so an empty
        // column is still at least 1 wide.
        case Kind::Unknown:
        case Kind::String:
            xml.writeAttribute(QStringLiteral("dt:type"), QStringLiteral("string"));
            xml.writeAttribute(QStringLiteral("dt:maxLength"),
                QString::number(std::max({c.declared, c.longest, 1})));
            break;
        }
        xml.writeEndElement();
    }
    xml.writeEmptyElement(QStringLiteral("s:extends"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    xml.writeEndElement();
    xml.writeEndElement();
}

bool isNumberType(const QString &type)
{
    // read uses this exact-match list to flag numeric columns.
    static const QStringList numbers{"int", "i1", "i2", "i4", "i8", "ui1", "ui2", "ui4", "ui8",
        "float", "r4", "r8", "number", "fixed.14.4"};
    return numbers.contains(type);
}

// Text that fails to parse stays a string rather than becoming null or zero. Any type starting
// with "i" or "ui", "int" included, parses as a 64-bit whole number. A boolean is true only for
// "true" in any case or "1". A date takes just the first ten characters, so a date-time text still
// yields its day.
QVariant valueOf(const QString &text, const QString &type)
{
    if (type == QLatin1String("string"))
        return text;
    if (type == QLatin1String("float") || type == QLatin1String("r8") || type == QLatin1String("r4")
        || type == QLatin1String("number")) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(text);
    }
    if (type.startsWith(QLatin1String("i")) || type.startsWith(QLatin1String("ui"))
        || type == QLatin1String("int")) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(text);
    }
    if (type == QLatin1String("boolean"))
        return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
               || text == QLatin1String("1");
    if (type == QLatin1String("date")) {
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    if (type == QLatin1String("time")) {
        const QTime t = QTime::fromString(text, Qt::ISODate);
        return t.isValid() ? QVariant(t) : QVariant(text);
    }
    if (type == QLatin1String("dateTime")) {
        const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        return dt.isValid() ? QVariant(dt) : QVariant(text);
    }
    return text;
}

} // namespace

Status XmlDataset::write(ReportRows &rows, const QString &path)
{
    // Rewinds when a record is current or the source is exhausted, so the file always starts from
    // the first record.
    if (rows.row() >= 0 || rows.atEnd()) {
        if (Status s = rows.rewind(); !s)
            return s;
    }
    // The schema comes first in the file but is known only after the last record, so the
    // records wait in a file of their own (a report may be far too long to keep in memory).
    QTemporaryFile records;
    if (!records.open())
        return Status::failure(path + QStringLiteral(" yazılamadı: ") + records.errorString());
    QXmlStreamWriter data(&records);
    QList<Column> columns;
    // The first record is fetched before the columns are set up from the field count and names.
    bool more = rows.next();
    const int n = rows.fieldCount();
    for (int c = 0; c < n; ++c) {
        Column column;
        column.name = rows.fieldName(c);
        column.attribute = attributeName(column.name, c);
        column.declared = rows.fieldWidth(c);
        column.kind = Kind::Unknown;
        columns << column;
    }
    // Each record becomes one z:row on its own line, with its attribute values written as they
    // arrive.
    for (; more; more = rows.next()) {
        data.writeCharacters(QStringLiteral("\n\t"));
        data.writeEmptyElement(QStringLiteral("z:row"));
        for (int c = 0; c < n; ++c) {
            const QVariant v = rows.value(c);
            // A null is left out entirely and changes neither the column's kind nor its length.
            if (v.isNull())
                continue;
            Column &column = columns[c];
            const Kind kind = kindOf(v);
            column.kind = merged(column.kind, kind);
            // Example: 3000000000 is above 2147483647, so the column becomes wide and is declared
            // i8.
            if (kind == Kind::Int) {
                const qlonglong whole = v.toLongLong();
                if (whole > std::numeric_limits<int>::max()
                    || whole < std::numeric_limits<int>::min())
                    column.wide = true;
            }
            const QString text = textOf(v, kind);
            column.longest = std::max(column.longest, int(text.size()));
            data.writeAttribute(column.attribute, text);
        }
    }
    data.writeCharacters(QStringLiteral("\n"));
    // Only the temporary file has been written so far, so a cancel leaves path untouched.
    if (rows.cancelled())
        return Status::failure(QStringLiteral("İşlem iptal Edildi")); // an earlier file stays
    if (data.hasError() || !records.flush())
        return Status::failure(path + QStringLiteral(" yazılamadı: ") + records.errorString());
    // A column that never held a value is declared float when the source calls it numeric;
    // otherwise it is declared a string.
    for (int c = 0; c < n; ++c)
        if (columns[c].kind == Kind::Unknown && rows.isNumeric(c))
            columns[c].kind = Kind::Float;

    // The output is opened only after all records are gathered, and commit replaces the target
    // only when every write succeeded.
    OutputFile file(path);
    if (Status s = file.open(); !s)
        return s;
    // The head is built in memory with indentation, while the records, already XML text, are
    // copied byte for byte without passing through this writer.
    QByteArray head;
    {
        QBuffer buffer(&head);
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter xml(&buffer);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("xml"));
        xml.writeAttribute(QStringLiteral("xmlns:s"),
            QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"));
        xml.writeAttribute(QStringLiteral("xmlns:dt"),
            QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"));
        xml.writeAttribute(QStringLiteral("xmlns:rs"),
            QStringLiteral("urn:schemas-microsoft-com:rowset"));
        xml.writeAttribute(QStringLiteral("xmlns:z"), QStringLiteral("#RowsetSchema"));
        writeSchema(xml, columns);
        xml.writeStartElement(QStringLiteral("rs:data"));
        xml.writeCharacters(QString()); // closes the start tag; the records follow it
    }
    QIODevice *out = file.device();
    bool written = out->write(head) == head.size();
    records.seek(0);
    // Copies in 64 KiB chunks; an empty read before the end counts as a failure and stops the
    // copy.
    while (written && !records.atEnd()) {
        const QByteArray chunk = records.read(1 << 16);
        written = !chunk.isEmpty() && out->write(chunk) == chunk.size();
    }
    // The writer that opened rs:data and xml never saw the records, so both elements are closed
    // here as plain bytes.
    const QByteArray tail("</rs:data>\n</xml>\n");
    written = written && out->write(tail) == tail.size();
    if (!written)
        return Status::failure(path + QStringLiteral(" yazılamadı: ") + out->errorString());
    return file.commit();
}

Result<XmlDataset> XmlDataset::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<XmlDataset>::failure(path + QStringLiteral(" okunamadı"));
    XmlDataset d;
    QXmlStreamReader xml(&file);
    // With namespace processing off, tags are matched by their literal prefixes, so a file using
    // other prefixes yields no fields.
    xml.setNamespaceProcessing(false);
    QHash<QString, int> columnOf;
    QStringList attributes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto tag = xml.qualifiedName();
        const QXmlStreamAttributes a = xml.attributes();
        // A column is added for each s:AttributeType, keyed by its attribute name and named by
        // rs:name when present.
        if (tag == QLatin1String("s:AttributeType")) {
            const QString attribute = a.value(QLatin1String("name")).toString();
            const QString own = a.value(QLatin1String("rs:name")).toString();
            columnOf.insert(attribute, int(d.fields.size()));
            d.fields << (own.isEmpty() ? attribute : own);
            d.types << QString();
            d.widths << 0;
            d.numeric << false;
        } else if (tag == QLatin1String("s:datatype") && !d.fields.isEmpty()) {
            const QString type = a.value(QLatin1String("dt:type")).toString();
            d.types.last() = type;
            d.widths.last() = a.value(QLatin1String("dt:maxLength")).toInt();
            d.numeric.last() = isNumberType(type);
        } else if (tag == QLatin1String("z:row")) {
            // Each row starts as all nulls sized to the field list. Attributes not named in the
            // schema are ignored, and left-out ones stay null.
            QVariantList record(d.fields.size());
            for (const QXmlStreamAttribute &v : a) {
                const int c = columnOf.value(v.qualifiedName().toString(), -1);
                if (c >= 0)
                    record[c] = valueOf(v.value().toString(), d.types.at(c));
            }
            d.records << record;
        }
    }
    // A parse error anywhere fails the whole read and discards the records already gathered.
    if (xml.hasError())
        return Result<XmlDataset>::failure(path + QStringLiteral(": ") + xml.errorString());
    return d;
}
