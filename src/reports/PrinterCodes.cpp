#include "reports/PrinterCodes.h"

namespace PrinterCodes {

Converted convert(const QString &line)
{
    Converted out { line, false };
    QString &s = out.line;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = s.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            break;
        // Only a ">" after the "<" closes it; one before it would never end the walk.
        const qsizetype close = s.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        QString digits = s.mid(open + 1, close - open - 1);
        digits.remove(QLatin1Char(' '));
        QString codes;
        for (qsizetype i = 0; i < digits.size(); i += 3) {
            const QString group = digits.mid(i, 3);
            bool ok = group.size() == 3;
            for (QChar c : group)
                ok = ok && c.isDigit();
            const int code = ok ? group.toInt() : -1;
            if (!ok || code > 255) {
                // The codes read so far are kept and the line goes on.
                out.malformed = true;
                break;
            }
            codes += QChar(code);
        }
        for (qsizetype i = open; i <= close; ++i)
            s[i] = QLatin1Char(' ');
        s.insert(open, codes);
        from = open + codes.size();
    }
    return out;
}

} // namespace PrinterCodes
