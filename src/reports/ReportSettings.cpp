/*
 * Gathers the printer and report parameters into a ReportSettings in one pass. Printer and output
 * values come from ReadStationParam, while the second title and the heading come from ReadParam.
 */
#include "reports/ReportSettings.h"

#include "data/ParamStore.h"

namespace {

// Parses the trimmed text, so " 72 " gives 72, while empty or mixed text such as "7a" gives the
// fallback, which is the struct's default.
int number(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

} // namespace

ReportSettings ReportSettings::read(ParamStore &params, const QString &databaseName)
{
    ReportSettings s;
    const QString printer = QStringLiteral("Printer");
    // Only the exact text "1" turns this on; "true" or " 1" read as off.
    s.boldByFontField
        = params.ReadStationParam(printer, QStringLiteral("FONT Alanina Göre Koyu Yaz"), "0")
        == "1";
    s.boldOn = number(params.ReadStationParam(printer,
                          QStringLiteral("Dos Çıktısında Koyu Yazı Modu"), QStringLiteral("71")),
        71);
    s.boldOff
        = number(params.ReadStationParam(printer,
                     QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"), QStringLiteral("72")),
            72);
    s.printCount = params.ReadStationParam(QStringLiteral("Rapor Ciktisi"),
                       QStringLiteral("Listelenen Kismi Yazsin"), "1")
        == "1";
    s.invoiceOutput = number(
        params.ReadStationParam(printer,
            QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
            QStringLiteral("0")),
        0);
    s.title2 = params.ReadParam(
        QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());
    // The database name is both the key and the default, so a database with no stored heading is
    // titled with its own name.
    s.heading = params.ReadParam(QStringLiteral("Rapor Baslik"), databaseName, databaseName);
    return s;
}

int ReportSettings::initialOutputKind(ParamStore &params)
{
    return number(params.ReadStationParam(QStringLiteral("Printer"),
                      QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya "
                                     "5:XML 9:Yazici)"),
                      QStringLiteral("0")),
        0);
}
