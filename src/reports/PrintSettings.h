#pragma once

#include <QString>

class ParamStore;

// The workstation's settings of printed (page-laid-out) output and of the output window.
struct PrintSettings
{
    int linesPerPage = 75; // "Windows Çıktısında Satır Sayısı"
    int fontSize = 9; // "Windows Çıktısındaki Font Büyüklüğü"
    QString fontName = QStringLiteral("Courier New"); // "Windows Çıktısındaki Font Adı"
    int landscapeLimit = 105; // "Windows Çıktısında Yatay Baskıya Geçiş Sınırı"
    bool fixedPitch = true; // "Font Genişliğini Sabitle"
    bool printTextBox = false; // "Rich Editten Direk Yazdır"
    QString screenFontName = QStringLiteral("Courier"); // "Ekran Çıktı Font Adı"
    int screenFontSize = 9; // "Ekran Çıktı Font Büyüklüğü"

    static PrintSettings read(ParamStore &params);
    static int number(const QString &text, int fallback);
};
