/*
 * Reads the raw printer settings from the station's Printer section, defaulting to 55 lines per
 * page, condensed print and a final form feed.
 */
#include "reports/RawPrintSettings.h"

#include "data/ParamStore.h"

RawPrintSettings RawPrintSettings::read(ParamStore &params)
{
    RawPrintSettings s;
    const QString section = QStringLiteral("Printer");
    // Not a number: no page breaks, as the length 0 says.
    s.linesPerPage = params
                         .ReadStationParam(section, QStringLiteral("DOS Çıktı Satır Sayısı"),
                             QStringLiteral("55"))
                         .trimmed()
                         .toInt();
    // Only the text "1" switches each flag on, so any other value turns it off.
    s.condensed = params.ReadStationParam(section,
                      QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("1"))
        == QLatin1String("1");
    s.finalFormFeed = params.ReadStationParam(
                          section, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1"))
        == QLatin1String("1");
    return s;
}
