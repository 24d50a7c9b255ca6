#include "reports/XmlDataset.h"

#include "data/OutputFile.h"
#include "reports/ReportRows.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QString textOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime: return v.toTime().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODate);
    default: return v.toString();
    }
}

QVariant numberOf(const QString &text)
{
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double d = text.toDouble(&ok);
    return ok ? QVariant(d) : QVariant(text);
}

} // namespace

Status XmlDataset::write(ReportRows &rows, const QString &name, const QString &path)
{
    if (rows.row() >= 0 || rows.atEnd()) {
        if (Status s = rows.rewind(); !s)
            return s;
    }
    OutputFile file(path);
    if (Status s = file.open(); !s)
        return s;
    QXmlStreamWriter xml(file.device());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("dataset"));
    xml.writeAttribute(QStringLiteral("name"), name);
    // Which fields hold numbers may only be known at a record.
    bool more = rows.next();
    xml.writeStartElement(QStringLiteral("fields"));
    const int n = rows.fieldCount();
    for (int c = 0; c < n; ++c) {
        xml.writeEmptyElement(QStringLiteral("field"));
        xml.writeAttribute(QStringLiteral("name"), rows.fieldName(c));
        xml.writeAttribute(QStringLiteral("type"),
            rows.isNumeric(c) ? QStringLiteral("number") : QStringLiteral("text"));
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("rows"));
    for (; more; more = rows.next()) {
        xml.writeStartElement(QStringLiteral("row"));
        for (int c = 0; c < n; ++c) {
            const QVariant v = rows.value(c);
            if (v.isNull()) {
                xml.writeEmptyElement(QStringLiteral("value"));
                xml.writeAttribute(QStringLiteral("null"), QStringLiteral("true"));
            } else {
                xml.writeTextElement(QStringLiteral("value"), textOf(v));
            }
        }
        xml.writeEndElement();
    }
    if (rows.cancelled())
        return Status::failure(QStringLiteral("İşlem iptal Edildi")); // an earlier file stays
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        return Status::failure(path + QStringLiteral(" yazılamadı: ")
                               + file.device()->errorString());
    return file.commit();
}

Result<XmlDataset> XmlDataset::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<XmlDataset>::failure(path + QStringLiteral(" okunamadı"));
    XmlDataset d;
    QXmlStreamReader xml(&file);
    QVariantList record;
    bool inRow = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            if (tag == QLatin1String("dataset")) {
                d.name = a.value(QLatin1String("name")).toString();
            } else if (tag == QLatin1String("field")) {
                d.fields << a.value(QLatin1String("name")).toString();
                d.numeric << (a.value(QLatin1String("type")) == QLatin1String("number"));
            } else if (tag == QLatin1String("row")) {
                record.clear();
                inRow = true;
            } else if (tag == QLatin1String("value") && inRow) {
                const bool isNull = a.value(QLatin1String("null")) == QLatin1String("true");
                const QString text = xml.readElementText();
                const int c = int(record.size());
                if (isNull)
                    record << QVariant();
                else
                    record << (d.numeric.value(c) ? numberOf(text) : QVariant(text));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            d.records << record;
            inRow = false;
        }
    }
    if (xml.hasError())
        return Result<XmlDataset>::failure(path + QStringLiteral(": ") + xml.errorString());
    return d;
}
