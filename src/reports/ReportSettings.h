#pragma once

#include <QString>

class ParamStore;

// The parameters the text engine reads, gathered once per run so that the engine itself
// can be driven by plain values.
struct ReportSettings
{
    bool boldByFontField = false; // "FONT Alanina Göre Koyu Yaz"
    int boldOn = 71; // "Dos Çıktısında Koyu Yazı Modu"
    int boldOff = 72; // "Dos Çıktısında Koyu Yazı Modu İptali"
    bool printCount = true; // "Listelenen Kismi Yazsin"
    int invoiceOutput = 0; // "Folyo ve Fatura Çıktısı"
    QString title2; // "Raporda Standart Unvan2"
    QString heading; // "Rapor Baslik" / the database name

    // databaseName is the main connection's database name, the heading's key and default.
    static ReportSettings read(ParamStore &params, const QString &databaseName);
    // The workstation's starting output kind ("Listeden Çıktı Türü ...").
    static int initialOutputKind(ParamStore &params);
};
