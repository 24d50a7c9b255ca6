/*
 * Builds the text lines of the default list and record templates, and writes them to a file only
 * when no readable file exists. listTemplate lays out a fixed header with the date, time and user
 * placeholders on the right. Each column then gets a caption, a row of dashes and a bracketed
 * detail cell of the same width, so the three lines line up.
 */
#include "reports/DefaultTemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DefaultTemplates {

namespace {

// The labels on the right of the header end at column 105.
constexpr int kLabelColumn = 87;
constexpr int kBracketColumn = 86;

// Cuts or pads the text to exactly `width` characters.
QString fit(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

QStringList listTemplate(const QString &caption, const QList<Column> &columns, bool turkish,
                         bool translationSwitch)
{
    QStringList lines;
    lines << QString();
    lines << QStringLiteral(" Varnelo Bilisim").leftJustified(kLabelColumn)
                 + (turkish ? QStringLiteral("Tarih : [BUGUN   ]")
                            : QStringLiteral("Date  : [BUGUN   ]"));
    // " [UNVAN1" is padded to 85 characters and closed with ']', so the label after it starts at
    // column 87, like the date label above.
    lines << QStringLiteral(" [UNVAN1").leftJustified(kBracketColumn - 1) + QLatin1Char(']')
                 + (turkish ? QStringLiteral(" Saat  : [>BUSAAT ]")
                            : QStringLiteral(" Time  : [>BUSAAT ]"));
    lines << QStringLiteral(" [UNVAN2").leftJustified(kBracketColumn - 1) + QLatin1Char(']')
                 + (turkish ? QStringLiteral(" Yetki.: [PYETKILI]")
                            : QStringLiteral(" User  : [PYETKILI]"));
    lines << QLatin1Char(' ') + caption << QString();

    QString captions, dashes, detail;
    for (const Column &c : columns) {
        // A numeric field's name in the detail cell is prefixed with '>', or with '|' when
        // translationSwitch is set.
        const QString name = c.numeric
                                 ? (translationSwitch ? QStringLiteral("|") : QStringLiteral(">"))
                                       + c.field
                                 : c.field;
        // The width is the pixel width / 8, but at least the name plus its two brackets. For
        // example, 64 pixels and ">TUTAR" give max(8, 8) = 8, and the cell "[>TUTAR ]".
        int width = qMax(c.pixelWidth / 8, int(name.size()) + 2);
        const QString upper = c.field.toUpper();
        // A TARIH field, with a dotted or undotted I, is at least 10 wide.
        if (upper == QLatin1String("TARIH") || upper == QStringLiteral("TARİH"))
            width = qMax(width, 10);
        captions += QLatin1Char(' ') + fit(c.caption, width);
        dashes += QLatin1Char(' ') + QString(width, QLatin1Char('-'));
        detail += QStringLiteral(" [") + name.leftJustified(width - 2) + QLatin1Char(']');
    }
    // The detail line's leading blank becomes '{' and a '}' is appended, so its cells keep the
    // same columns as the captions and dashes.
    lines << captions << dashes << QLatin1Char('{') + detail.mid(1) + QLatin1Char('}');
    return lines;
}

QStringList recordTemplate(const QStringList &fields)
{
    QStringList lines;
    for (const QString &f : fields)
        lines << f.leftJustified(20) + QStringLiteral(" : [") + f + QLatin1Char(']');
    return lines;
}

Status ensure(const QString &path, const QStringList &lines)
{
    QFile existing(path);
    // Any file that opens for reading is kept, even an empty one.
    if (existing.open(QIODevice::ReadOnly))
        return {};
    // The mkpath result is not checked; a missing folder shows up when the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(QStringLiteral("Şablon yazılamadı: ") + path);
    // Every line, the last included, ends in CRLF. QSaveFile replaces the target only on commit.
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        return Status::failure(QStringLiteral("Şablon yazılamadı: ") + path);
    return {};
}

} // namespace DefaultTemplates
