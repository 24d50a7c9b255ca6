/*
 * Reads the printed-output settings from the station's Printer section; each default is used both
 * as the stored fallback and when the stored text is not a whole number.
 */
#include "reports/PrintSettings.h"

#include "data/ParamStore.h"

int PrintSettings::number(const QString &text, int fallback)
{
    bool ok = false;
    // Spaces around the number are allowed; "abc" or an empty value gives the fallback.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

PrintSettings PrintSettings::read(ParamStore &params)
{
    const QString section = QStringLiteral("Printer");
    auto read = [&](const char *key, const char *fallback) {
        return params.ReadStationParam(
            section, QString::fromUtf8(key), QString::fromUtf8(fallback));
    };
    PrintSettings s;
    s.linesPerPage = number(read("Windows Çıktısında Satır Sayısı", "75"), 75);
    s.fontSize = number(read("Windows Çıktısındaki Font Büyüklüğü", "9"), 9);
    s.fontName = read("Windows Çıktısındaki Font Adı", "Courier New");
    s.landscapeLimit = number(read("Windows Çıktısında Yatay Baskıya Geçiş Sınırı", "105"), 105);
    // Only the exact text "1" switches a flag on, so "true" or " 1" count as off.
    s.fixedPitch = read("Font Genişliğini Sabitle", "1") == QLatin1String("1");
    s.printTextBox = read("Rich Editten Direk Yazdır", "0") == QLatin1String("1");
    s.screenFontName = read("Ekran Çıktı Font Adı", "Courier");
    s.screenFontSize = number(read("Ekran Çıktı Font Büyüklüğü", "9"), 9);
    return s;
}
