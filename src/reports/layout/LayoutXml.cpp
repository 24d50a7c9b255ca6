/*
 * Reads and writes the XML form of a ReportLayout. write emits a "RaporTasarimi" root with
 * "Degisken" variables, then "Sayfa" pages. Each page holds "Bant" bands whose children are
 * "Yazi", "Resim" or "Cizgi" objects, with numbers in their shortest round-trip text and pictures
 * in Base64. Reader walks the same tree strictly: unknown elements, bad flags or numbers,
 * out-of-range sizes, broken pictures and a layout without pages all fail, and the first error
 * found is the one reported. load and save add file access, with save going through QSaveFile.
 */
#include "reports/layout/LayoutXml.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

const QString kRoot = QStringLiteral("RaporTasarimi");
// Larger values are not a layout anybody drew; they would only make the pass run away.
constexpr double kMaxUnits = 100000;
// Largest decoded picture accepted, 16 MiB; the Base64 text is limited to match before decoding.
constexpr qsizetype kMaxPicture = 16 * 1024 * 1024;

QString number(double v)
{
    // The shortest text that reads back as the same number.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString alignName(LayoutAlign a)
{
    // Anything but Right and Center is written as "Left", which the reader accepts along with an
    // empty value.
    switch (a) {
    case LayoutAlign::Right: return QStringLiteral("Right");
    case LayoutAlign::Center: return QStringLiteral("Center");
    default: return QStringLiteral("Left");
    }
}

QString displayName(DisplayKind k)
{
    switch (k) {
    case DisplayKind::Numeric: return QStringLiteral("Numeric");
    case DisplayKind::DateTime: return QStringLiteral("DateTime");
    default: return QStringLiteral("Text");
    }
}

QString objectElement(LayoutObjectKind k)
{
    switch (k) {
    case LayoutObjectKind::Picture: return QStringLiteral("Resim");
    case LayoutObjectKind::Line: return QStringLiteral("Cizgi");
    default: return QStringLiteral("Yazi");
    }
}

void writeObject(QXmlStreamWriter &w, const LayoutObject &o)
{
    // The element name comes from the kind; readBand maps the same three names back.
    w.writeStartElement(objectElement(o.kind));
    w.writeAttribute(QStringLiteral("Ad"), o.name);
    w.writeAttribute(QStringLiteral("Sol"), number(o.geometry.x()));
    w.writeAttribute(QStringLiteral("Ust"), number(o.geometry.y()));
    w.writeAttribute(QStringLiteral("Genislik"), number(o.geometry.width()));
    w.writeAttribute(QStringLiteral("Yukseklik"), number(o.geometry.height()));
    w.writeAttribute(QStringLiteral("Renk"), o.color);
    w.writeAttribute(QStringLiteral("Zemin"), o.fillColor);
    w.writeAttribute(QStringLiteral("Cerceve"), o.frame ? QStringLiteral("1") : QStringLiteral("0"));
    // Font, alignment, display format and text are written for text objects only. Lines and
    // pictures carry just the common position, colour and frame attributes.
    if (o.kind == LayoutObjectKind::Text) {
        w.writeAttribute(QStringLiteral("Yazitipi"), o.fontFamily);
        w.writeAttribute(QStringLiteral("Boyut"), number(o.fontSize));
        w.writeAttribute(QStringLiteral("Kalin"), o.bold ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("Italik"), o.italic ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("Kaydir"), o.wordWrap ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("Hiza"), alignName(o.align));
        w.writeAttribute(QStringLiteral("BicimTuru"), displayName(o.displayKind));
        w.writeAttribute(QStringLiteral("Bicim"), o.displayFormat);
        w.writeCharacters(o.text);
    } else if (o.kind == LayoutObjectKind::Picture && !o.picture.isEmpty()) {
        w.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
    }
    w.writeEndElement();
}

class Reader
{
public:
    explicit Reader(const QByteArray &xml) : m_xml(xml) { }

    Result<ReportLayout> read()
    {
        ReportLayout layout;
        // The root must be the first element; the prolog and any leading text are skipped by
        // nextElement.
        if (!nextElement() || m_xml.name() != kRoot)
            return fail(QStringLiteral("bir rapor tasarımı değil"));
        // The loop ends at the root's end tag or after the first error, whichever comes first.
        while (!m_failed && nextChild()) {
            if (m_xml.name() == QLatin1String("Degisken")) {
                const QString name = attribute(QStringLiteral("Ad"));
                layout.variables.append({ name, m_xml.readElementText() });
            } else if (m_xml.name() == QLatin1String("Sayfa")) {
                layout.pages.append(readPage());
            } else {
                // An unknown child marks the read as failed, which stops the loop at the next
                // nextChild.
                unknown();
            }
        }
        // Parser errors, such as malformed XML or an element nested inside an object's text, are
        // reported only when no error of the reader's own came first.
        if (m_xml.hasError() && !m_failed)
            return fail(m_xml.errorString());
        if (m_failed)
            return Result<ReportLayout>::failure(m_error);
        // A well-formed layout with no pages is still refused.
        if (layout.pages.isEmpty())
            return Result<ReportLayout>::failure(QStringLiteral("tasarımda sayfa yok"));
        return layout;
    }

private:
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
        }
        return false;
    }

    // The next child of the element just read; false at its end.
    bool nextChild()
    {
        // Once a read has failed, every level's loop stops. A failure deep in a band unwinds
        // readBand and readPage with partial results, which read then discards.
        return !m_failed && m_xml.readNextStartElement();
    }

    Result<ReportLayout> fail(const QString &why)
    {
        m_failed = true;
        m_error = why;
        return Result<ReportLayout>::failure(position() + why);
    }

    QString position() const
    {
        return QStringLiteral("satır %1: ").arg(m_xml.lineNumber());
    }

    // Only the first error is kept, with the line where the parser stood.
    void error(const QString &why)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_error = position() + why;
    }

    void unknown()
    {
        error(QStringLiteral("tanınmayan öğe \"%1\"").arg(m_xml.name().toString()));
    }

    QString attribute(const QString &name) const
    {
        return m_xml.attributes().value(name).toString();
    }

    // A missing or empty attribute gives the fallback with no error. A value that is not a finite
    // number, or lies outside min to kMaxUnits, records an error and also returns the fallback.
    // With min at 0, "Genislik" "-5" fails, and "1e6" fails for any attribute.
    double numberAttribute(const QString &name, double fallback, double min = -kMaxUnits)
    {
        const QStringView v = m_xml.attributes().value(name);
        if (v.isEmpty())
            return fallback;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d) || d < min || d > kMaxUnits) {
            error(QStringLiteral("\"%1\" değeri hatalı: %2").arg(name, v.toString()));
            return fallback;
        }
        return d;
    }

    // Only "1" and "0" are flags; "true" is an error, and an absent attribute takes the fallback.
    bool flag(const QString &name, bool fallback)
    {
        const QStringView v = m_xml.attributes().value(name);
        if (v.isEmpty())
            return fallback;
        if (v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("0"))
            return false;
        error(QStringLiteral("\"%1\" değeri hatalı: %2").arg(name, v.toString()));
        return fallback;
    }

    LayoutPage readPage()
    {
        LayoutPage p;
        p.name = attribute(QStringLiteral("Ad"));
        p.landscape = flag(QStringLiteral("Yatay"), false);
        // Defaults of 210 by 297 with 10 on every margin. Paper under 10 and negative margins
        // fail.
        p.paperWidth = numberAttribute(QStringLiteral("KagitGenislik"), 210, 10);
        p.paperHeight = numberAttribute(QStringLiteral("KagitYukseklik"), 297, 10);
        p.leftMargin = numberAttribute(QStringLiteral("SolBosluk"), 10, 0);
        p.topMargin = numberAttribute(QStringLiteral("UstBosluk"), 10, 0);
        p.rightMargin = numberAttribute(QStringLiteral("SagBosluk"), 10, 0);
        p.bottomMargin = numberAttribute(QStringLiteral("AltBosluk"), 10, 0);
        // The margins must leave room: paper 210 wide with margins of 100 and 110 gives 210, which
        // is not below 210 and fails. The check is made only while no earlier error has been
        // recorded.
        if (!m_failed && (p.leftMargin + p.rightMargin >= p.width()
                || p.topMargin + p.bottomMargin >= p.height()))
            error(QStringLiteral("sayfa kenar boşlukları kağıttan büyük"));
        while (nextChild()) {
            if (m_xml.name() == QLatin1String("Bant"))
                p.bands.append(readBand());
            else
                unknown();
        }
        return p;
    }

    LayoutBand readBand()
    {
        LayoutBand b;
        const QString kind = attribute(QStringLiteral("Tur"));
        // An unknown band kind records an error, but the rest of the band's attributes are still
        // read before the loops stop.
        if (!bandKindFromName(kind, &b.kind))
            error(QStringLiteral("tanınmayan bant türü \"%1\"").arg(kind));
        b.name = attribute(QStringLiteral("Ad"));
        b.height = numberAttribute(QStringLiteral("Yukseklik"), 20, 0);
        b.dataset = attribute(QStringLiteral("Veri"));
        b.condition = attribute(QStringLiteral("Kosul"));
        b.evenColor = attribute(QStringLiteral("CiftSatirRengi"));
        b.reprintOnNewPage = flag(QStringLiteral("HerSayfada"), true);
        while (nextChild()) {
            LayoutObject o;
            const auto name = m_xml.name();
            if (name == QLatin1String("Yazi"))
                o.kind = LayoutObjectKind::Text;
            else if (name == QLatin1String("Resim"))
                o.kind = LayoutObjectKind::Picture;
            else if (name == QLatin1String("Cizgi"))
                o.kind = LayoutObjectKind::Line;
            else {
                // Unlike the page loop, an unknown object ends the band at once, leaving that
                // element's content unread; m_failed stops the callers.
                unknown();
                break;
            }
            readObject(o);
            b.objects.append(o);
        }
        return b;
    }

    void readObject(LayoutObject &o)
    {
        o.name = attribute(QStringLiteral("Ad"));
        o.geometry = QRectF(numberAttribute(QStringLiteral("Sol"), 0),
            numberAttribute(QStringLiteral("Ust"), 0),
            numberAttribute(QStringLiteral("Genislik"), 0, 0),
            numberAttribute(QStringLiteral("Yukseklik"), 0, 0));
        o.color = attribute(QStringLiteral("Renk"));
        o.fillColor = attribute(QStringLiteral("Zemin"));
        o.frame = flag(QStringLiteral("Cerceve"), false);
        if (o.kind == LayoutObjectKind::Text) {
            // The family is replaced only when the attribute is present, so an absent one keeps
            // LayoutObject's own default.
            if (m_xml.attributes().hasAttribute(QStringLiteral("Yazitipi")))
                o.fontFamily = attribute(QStringLiteral("Yazitipi"));
            // Sizes below 1 fail inside numberAttribute, and sizes above 500 fail here, after the
            // value has been stored.
            o.fontSize = numberAttribute(QStringLiteral("Boyut"), 10, 1);
            if (o.fontSize > 500)
                error(QStringLiteral("yazı boyutu hatalı"));
            o.bold = flag(QStringLiteral("Kalin"), false);
            o.italic = flag(QStringLiteral("Italik"), false);
            // Word wrap stays on unless "Kaydir" is "0".
            o.wordWrap = flag(QStringLiteral("Kaydir"), true);
            const QString align = attribute(QStringLiteral("Hiza"));
            if (align == QLatin1String("Right"))
                o.align = LayoutAlign::Right;
            else if (align == QLatin1String("Center"))
                o.align = LayoutAlign::Center;
            else if (!align.isEmpty() && align != QLatin1String("Left"))
                error(QStringLiteral("tanınmayan hiza \"%1\"").arg(align));
            const QString kind = attribute(QStringLiteral("BicimTuru"));
            if (kind == QLatin1String("Numeric"))
                o.displayKind = DisplayKind::Numeric;
            else if (kind == QLatin1String("DateTime"))
                o.displayKind = DisplayKind::DateTime;
            else if (!kind.isEmpty() && kind != QLatin1String("Text"))
                error(QStringLiteral("tanınmayan biçim türü \"%1\"").arg(kind));
            o.displayFormat = attribute(QStringLiteral("Bicim"));
        }
        // Read for every kind so that the parser moves past the object. A child element inside an
        // object is a parser error.
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (o.kind == LayoutObjectKind::Text)
            o.text = text;
        else if (o.kind == LayoutObjectKind::Picture && !text.trimmed().isEmpty()) {
            // Base64 turns 3 bytes into 4 characters, so 16777216 bytes need at most 22369621
            // characters; with the slack of 4, anything longer than 22369625 fails before
            // decoding. The size is counted before trimming, so surrounding whitespace counts too.
            if (text.size() > kMaxPicture * 4 / 3 + 4) {
                error(QStringLiteral("resim çok büyük"));
                return;
            }
            auto decoded = QByteArray::fromBase64Encoding(
                text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                error(QStringLiteral("resim verisi bozuk"));
            else
                o.picture = *decoded;
        }
    }

    QXmlStreamReader m_xml;
    bool m_failed = false;
    QString m_error;
};

} // namespace

QByteArray LayoutXml::write(const ReportLayout &layout)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // One-space indentation keeps the files readable in a text editor.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(kRoot);
    // The version is written as "1"; the reader never looks at it.
    w.writeAttribute(QStringLiteral("Surum"), QStringLiteral("1"));
    // Variables are written in list order, and the reader appends them in the same order.
    for (const auto &v : layout.variables) {
        w.writeStartElement(QStringLiteral("Degisken"));
        w.writeAttribute(QStringLiteral("Ad"), v.first);
        w.writeCharacters(v.second);
        w.writeEndElement();
    }
    for (const LayoutPage &p : layout.pages) {
        w.writeStartElement(QStringLiteral("Sayfa"));
        w.writeAttribute(QStringLiteral("Ad"), p.name);
        w.writeAttribute(QStringLiteral("Yatay"), p.landscape ? QStringLiteral("1") : QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("KagitGenislik"), number(p.paperWidth));
        w.writeAttribute(QStringLiteral("KagitYukseklik"), number(p.paperHeight));
        w.writeAttribute(QStringLiteral("SolBosluk"), number(p.leftMargin));
        w.writeAttribute(QStringLiteral("UstBosluk"), number(p.topMargin));
        w.writeAttribute(QStringLiteral("SagBosluk"), number(p.rightMargin));
        w.writeAttribute(QStringLiteral("AltBosluk"), number(p.bottomMargin));
        for (const LayoutBand &b : p.bands) {
            w.writeStartElement(QStringLiteral("Bant"));
            w.writeAttribute(QStringLiteral("Tur"), bandKindName(b.kind));
            w.writeAttribute(QStringLiteral("Ad"), b.name);
            w.writeAttribute(QStringLiteral("Yukseklik"), number(b.height));
            w.writeAttribute(QStringLiteral("Veri"), b.dataset);
            w.writeAttribute(QStringLiteral("Kosul"), b.condition);
            w.writeAttribute(QStringLiteral("CiftSatirRengi"), b.evenColor);
            w.writeAttribute(QStringLiteral("HerSayfada"),
                b.reprintOnNewPage ? QStringLiteral("1") : QStringLiteral("0"));
            for (const LayoutObject &o : b.objects)
                writeObject(w, o);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

Result<ReportLayout> LayoutXml::read(const QByteArray &xml)
{
    // A fresh Reader for each call, so no error state carries over from an earlier read.
    return Reader(xml).read();
}

Result<ReportLayout> LayoutXml::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<ReportLayout>::failure(
            path + QStringLiteral(" rapor tasarımı açılamadı: ") + file.errorString());
    // The whole file is read into memory before parsing.
    Result<ReportLayout> layout = read(file.readAll());
    // The path is put in front of the reader's own message.
    if (!layout)
        return Result<ReportLayout>::failure(
            path + QStringLiteral(" rapor tasarımı bozuk, okunamadı (") + layout.error()
            + QStringLiteral(")"));
    return layout;
}

Status LayoutXml::save(const ReportLayout &layout, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier layout in place.
    QSaveFile file(path);
    const QByteArray xml = write(layout);
    // A short write counts as a failure, and commit is then never reached.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
        return Status::failure(path + QStringLiteral(" Tasarımı Kaydedilemedi: ") + file.errorString());
    return {};
}
