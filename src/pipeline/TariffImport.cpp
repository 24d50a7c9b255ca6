/*
 * Reads delimited tariff text into checked tariff rows and writes them to HEDEFTARIFE. parse()
 * guesses the delimiter from the first 20 lines and the decimal separator from the price columns
 * of the first 50. It then skips a possible header and checks each line column by column,
 * recording a numbered reason for the first problem and moving on. store() refuses a parse result
 * whole when any line was refused; otherwise it inserts every row in one transaction, optionally
 * after deleting the table's rows.
 */
#include "pipeline/TariffImport.h"

#include "data/TVarneloDB.h"
#include "data/Transaction.h"

#include <QRegularExpression>

namespace {

// Fields of one line, with "..." quoting as spreadsheets write it.
QStringList split(const QString &line, QChar delimiter)
{
    // A quote toggles quoting wherever it stands, and inside quotes a doubled quote gives one
    // quote. Fields are trimmed and the last is always added, so `a;;"b;c"` gives a, an empty
    // field and b;c, and an empty line gives one empty field.
    QStringList out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == delimiter && !quoted) {
            out << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    out << field.trimmed();
    return out;
}

int countOutsideQuotes(const QString &line, QChar c)
{
    // A doubled quote toggles twice and so leaves the state as it was.
    int n = 0;
    bool quoted = false;
    for (QChar ch : line) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (ch == c && !quoted)
            ++n;
    }
    return n;
}

std::optional<double> decimal(QString text, QChar separator)
{
    // With a comma separator "0,25" becomes "0.25", which reads as 0.25. The pattern takes only
    // unsigned digits with one optional fraction, so "-1", "1e3", "1.234,5" and an empty text give
    // nothing.
    text = text.trimmed();
    if (separator == QLatin1Char(','))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

std::optional<int> whole(const QString &text)
{
    // A negative count is refused, as is a non-number.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

QDate dayOf(const QString &text)
{
    QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d : QDate::fromString(text.trimmed(), Qt::ISODate);
}

} // namespace

QStringList TariffImport::classes()
{
    return {QStringLiteral("YEREL"),        QStringLiteral("SEHIRLERARASI"),
            QStringLiteral("GSM"),          QStringLiteral("ULUSLARARASI"),
            QStringLiteral("OZEL"),         QStringLiteral("ACIL"),
            QStringLiteral("UCRETSIZ")};
}

TariffImport::Parsed TariffImport::parse(const QString &text)
{
    Parsed out;
    // Any of the three line endings splits, and a byte-order mark is removed so it does not become
    // part of the first prefix.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        lines.first().remove(0, 1);

    // The delimiter that the first lines use most.
    const QList<QChar> delimiters{QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')};
    // Only a strictly higher count wins, so a tie keeps the earlier of ';', tab and ',', and a
    // text with none stays on ';'. Twenty lines with 6 semicolons and 2 commas each give 120
    // against 40: ';'.
    int best = 0;
    out.delimiter = QLatin1Char(';');
    for (QChar d : delimiters) {
        int n = 0;
        for (const QString &line : lines.mid(0, 20))
            n += countOutsideQuotes(line, d);
        if (n > best) {
            best = n;
            out.delimiter = d;
        }
    }
    // A comma inside the prices is the decimal separator unless it separates the fields.
    out.decimalSeparator = QLatin1Char('.');
    // Fields 3 to 8 hold seconds, prices, set-up and minimum; one comma there in the first 50
    // lines makes the whole file use comma decimals.
    if (out.delimiter != QLatin1Char(',')) {
        for (const QString &line : lines.mid(0, 50)) {
            const QStringList f = split(line, out.delimiter);
            for (int i = 3; i < std::min<int>(f.size(), 9); ++i)
                if (f.at(i).contains(QLatin1Char(',')))
                    out.decimalSeparator = QLatin1Char(',');
        }
    }

    const QStringList known = classes();
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = split(line, out.delimiter);
        // Blank lines are counted too, so the numbers match the file's lines.
        const int number = i + 1;
        // A header names its columns: its first-step seconds are no number.
        if (!out.header && out.rows.isEmpty() && out.refused.isEmpty() && f.size() > 3
            && !whole(f.at(3))) {
            out.header = true;
            continue;
        }
        const auto refuse = [&](const QString &reason) { out.refused.append({number, reason}); };
        if (f.size() < 7) {
            refuse(QStringLiteral("en az 7 alan olmalı (önek, ad, sınıf, ilk süre, ilk ücret, "
                                  "adım süre, adım ücret), %1 alan var")
                       .arg(f.size()));
            continue;
        }
        DestinationTariff::Row row;
        row.prefix = f.at(0);
        // The name is cut to 50 characters, and the class is compared upper-cased, so "gsm" is
        // taken as GSM.
        row.name = f.at(1).left(50);
        row.callClass = f.at(2).toUpper();
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,20}$"));
        if (!digits.match(row.prefix).hasMatch()) {
            refuse(QStringLiteral("önek yalnızca rakam olmalı (en çok 20): '%1'").arg(row.prefix));
            continue;
        }
        if (!known.contains(row.callClass)) {
            refuse(QStringLiteral("sınıf %1 olmalı: '%2'")
                       .arg(known.join(QStringLiteral(", ")), f.at(2)));
            continue;
        }
        const auto first = whole(f.at(3));
        const auto firstPrice = decimal(f.at(4), out.decimalSeparator);
        const auto step = whole(f.at(5));
        const auto stepPrice = decimal(f.at(6), out.decimalSeparator);
        if (!first || !step) {
            refuse(QStringLiteral("süreler tam sayı (saniye) olmalı: '%1', '%2'")
                       .arg(f.at(3), f.at(5)));
            continue;
        }
        if (!firstPrice || !stepPrice) {
            refuse(QStringLiteral("ücretler sayı olmalı: '%1', '%2'").arg(f.at(4), f.at(6)));
            continue;
        }
        row.firstSeconds = *first;
        row.firstPrice = *firstPrice;
        row.stepSeconds = *step;
        row.stepPrice = *stepPrice;
        bool ok = true;
        // Set-up and minimum are optional: a missing or empty column keeps the row's default, and
        // ok carries a refusal out of the loop.
        for (int c = 7; c <= 8 && c < f.size(); ++c) {
            if (f.at(c).isEmpty())
                continue;
            const auto v = decimal(f.at(c), out.decimalSeparator);
            if (!v) {
                refuse(QStringLiteral("açılış ve en az ücret sayı olmalı: '%1'").arg(f.at(c)));
                ok = false;
                break;
            }
            (c == 7 ? row.setUp : row.minimum) = *v;
        }
        if (!ok)
            continue;
        // Currency and band are cut to length but not checked against any list.
        if (f.size() > 9)
            row.currency = f.at(9).toUpper().left(5);
        if (f.size() > 10)
            row.band = f.at(10).left(10);
        for (int c = 11; c <= 12 && c < f.size(); ++c) {
            if (f.at(c).isEmpty())
                continue;
            const QDate d = dayOf(f.at(c));
            if (!d.isValid()) {
                refuse(QStringLiteral("geçerlilik tarihi GG.AA.YYYY olmalı: '%1'").arg(f.at(c)));
                ok = false;
                break;
            }
            (c == 11 ? row.validFrom : row.validTo) = d;
        }
        if (ok)
            out.rows << row;
    }
    return out;
}

Result<int> TariffImport::store(TVarneloDB &db, const Parsed &parsed, bool replace)
{
    // The message counts the refused lines; nothing has been written at this point.
    if (!parsed.refused.isEmpty())
        return Result<int>::failure(
            QStringLiteral("Dosyada %1 hatalı satır var; hiçbir satır kaydedilmedi.")
                .arg(parsed.refused.size()));
    Transaction tx(db);
    if (!tx.begun())
        return Result<int>::failure(tx.error(), tx.kind());
    // The delete belongs to the same transaction, so it is committed only together with the new
    // rows.
    if (replace) {
        if (Result<SqlCursor> s = db.run(QStringLiteral("DELETE FROM HEDEFTARIFE")); !s)
            return Result<int>::failure(s.error(), s.kind());
    }
    const QString sql = QStringLiteral(
        "INSERT INTO HEDEFTARIFE (ONEK,ADI,SINIF,BANT,ILKSURE,ILKUCRET,ADIMSURE,ADIMUCRET,"
        "ACILIS,ENAZ,DOVIZKODU,GECERLIBAS,GECERLIBIT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // An empty validity is bound as a NULL typed as a date, not as an untyped value.
    const QVariant noDay(QMetaType(QMetaType::QDate));
    for (const DestinationTariff::Row &r : parsed.rows) {
        const Result<SqlCursor> s = db.run(
            sql, QVariantList{r.prefix, r.name, r.callClass, r.band, r.firstSeconds,
                              r.firstPrice, r.stepSeconds, r.stepPrice, r.setUp, r.minimum,
                              r.currency, r.validFrom.isValid() ? QVariant(r.validFrom) : noDay,
                              r.validTo.isValid() ? QVariant(r.validTo) : noDay});
        // The first failing insert returns before the commit, with its error and kind.
        if (!s)
            return Result<int>::failure(s.error(), s.kind());
    }
    if (Status s = tx.commit(); !s)
        return Result<int>::failure(s.error(), s.kind());
    return int(parsed.rows.size());
}
