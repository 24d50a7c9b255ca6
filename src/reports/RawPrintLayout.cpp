#include "reports/RawPrintLayout.h"

#include "data/TextCodec.h"

namespace {

const char kFormFeed = '\f';
const QChar kCondensed(15);

} // namespace

QByteArray RawPrintLayout::bytes(const QStringList &lines, const QString &heading1,
    const QString &heading2, const RawPrintSettings &settings)
{
    if (lines.isEmpty())
        return {};
    bool haveHeadings = !heading1.isEmpty() || !heading2.isEmpty();
    QByteArray head1 = TextCodec::encodeCp857(heading1);
    QByteArray head2 = TextCodec::encodeCp857(heading2);

    // A page length of 1 leaves no lines between breaks; it is taken as no pagination,
    // like 0.
    const int breakEvery = settings.linesPerPage > 1 ? settings.linesPerPage - 1 : 0;

    // Positions count the lines as printed, repeated headings included, so every page
    // after the first holds the same number of lines.
    QList<QByteArray> out;
    out.reserve(lines.size());
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines[k];
        if (k == 0 && settings.condensed)
            line += kCondensed;
        const int i = int(out.size());
        if (!haveHeadings && i > 2
            && (line.contains(QLatin1String("-- --")) || line.contains(QLatin1String("--  --")))) {
            head1 = out.last();
            head2 = TextCodec::encodeCp857(line);
            haveHeadings = true;
        }
        QByteArray bytes = TextCodec::encodeCp857(line);
        const bool last = k == lines.size() - 1;
        if (breakEvery > 0 && i > 0 && i % breakEvery == 0 && !last) {
            bytes += kFormFeed;
            out << bytes;
            if (haveHeadings)
                out << head1 << head2;
        } else {
            out << bytes;
        }
    }
    if (settings.finalFormFeed)
        out << QByteArray(1, kFormFeed);

    QByteArray result;
    for (const QByteArray &b : out)
        result += b + "\r\n";
    return result;
}
