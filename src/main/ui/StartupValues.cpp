/*
 * Holds the table of operating parameters, each row with a number, section, key and default.
 * read() passes a numbered range of them to ParamStore::ReadParam in table order. rowCount() and
 * row() expose the table by position so callers can list it. Positions and numbers differ because
 * numbers 41 and 43 have no row.
 */
#include "main/ui/StartupValues.h"

#include "data/ParamStore.h"

#include <iterator>

namespace {

// Rows are kept in rising number order, which is the order read() visits them. The texts are UTF-8
// bytes, which the Turkish letters in them need.
const StartupValues::Row kRows[] = {
    {1, "Error", "Folyo Aktarda Hatayı Yaz", "0"},
    {2, "Kontrol", "Ayıklamadaki Hatayı Yaz", "1"},
    {3, "Telefonla Komut", "Komut Başlama Takısı", "88"},
    {4, "Telefonla Komut", "Santralden İşlem İçin Şifre No", "41639072"},
    {5, "Telefonla Komut", "Oda Temiz", "10"},
    {6, "Telefonla Komut", "Oda Kirli", "11"},
    {7, "Telefonla Komut", "Oda Arızalı", "12"},
    {8, "Telefonla Komut", "Oda Servis Dışı", "13"},
    {9, "Telefonla Komut", "Odaya Minibar İşle", "99"},
    {10, "Ozel Hatlar", "Ozel Ic Hatlar", "-"},
    {11, "NetPhone", "Netphone Dış Hatları", "-"},
    {12, "NetPhone", "Ücretleme İçin Min Süre", "15"},
    {13, "NetPhone", "TL Fiyat Yuvarlama", "100000"},
    {14, "NetPhone", "Fiyat Listesi Doviz Kodu", "EURO"},
    {15, "Telefonla Komut", "Minibar Ücretinde Çarpan", "1000"},
    {16, "Telefonla Komut", "Minibar Dept Kodu", "13"},
    {17, "Telefonla Komut", "Minibar POSTING Uyar", "0"},
    {18, "Genel", "Sagdan Oku", "0"},
    {19, "Genel", "Kontur Float", "0"},
    {20, "Genel", "Bazi Telefonlara Carpan Uygula", "0"},
    {21, "Kontrol", "Durumları Not Et", "0"},
    {22, "Genel", "CR nin arkasina LF ekle", "0"},
    {23, "Kontrol", "Gelen Satırı Yaz", "1"},
    {24, "Genel", "WakeUp", "W"},
    {25, "Santrallere Uyum", "Marka", ""},
    {26, "Okuma", "Gördüğün Satırı İptal Et !", ""},
    {27, "Okuma", "Gördüğün Satırı İptal Et 2", ""},
    {28, "Okuma", "Gördüğün Satırı İptal Et 3", ""},
    {29, "Okuma", "Gördüğün Satırı İptal Et 4", ""},
    {30, "Genel", "Database Aktar", "1"},
    {31, "Kontrol", "DBye Aktarda Hatayı Yaz", "1"},
    {32, "Sistem", "Gelen Bilgiyi Incele", "0"},
    {33, "Sistem", "Mesaj Ver", "0"},
    {34, "Genel", "Telefon Departman", ""},
    {35, "Genel", "Telefon Gelir Grubu", "13"},
    {36, "Folyo", "HUSE ve FCOMP a Görüşmeyi Aktar", "0"},
    {37, "Folyo", "Folyo Ind Tel Ucretine Uygula", "1"},
    {38, "Aktar", "Boş Odadan Aramaları TSANTRAL Folyosuna Aktar", "0"},
    {39, "Alanlar", "Alan Belirlerken Sıra No Yerine Karakter No Kullan", "0"},
    {40, "SANTRAL ALANLAR", "Alan Belirlerken Bas-Bitis Kolon No Kullan", "1"},
    {42, "Sistem", "Telefonla Komut Sistemini Kullan", "0"},
    // Row 43, the five field definitions, is read through the field extractor.
    // The database password of the Telesis file is the site's to fill in.
    {44, "Telesis", "MDB Connection String ",
     "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\VSETUP\\DB\\VARNELO.MDB;"
     "User ID=Admin;Jet OLEDB:Database Password="},
    {45, "Telesis", "ComPort Yerine Telesis MDB den Oku", "0"},
    {46, "Telesis", "Ichat Field", "cport"},
    {47, "Telesis", "Dıshat Field", "xdata"},
    {48, "Telesis", "Sure Field", "duration"},
    {49, "Telesis", "Kontur Field", "rpulse"},
    {50, "Telesis", "Okunacak Bilgi Tablosu", "CADATA"},
    {51, "Karel", "Varnelo Karelden Oku", "0"},
};

} // namespace

// Both ends are inclusive and the range goes by number, so missing numbers are skipped:
// read(params, 40, 44) reads rows 40, 42 and 44. A first greater than last reads nothing.
void StartupValues::read(ParamStore &params, int first, int last)
{
    for (const Row &r : kRows)
        if (r.number >= first && r.number <= last)
            params.ReadParam(QString::fromUtf8(r.section), QString::fromUtf8(r.key),
                             QString::fromUtf8(r.defaultValue));
}

// Counts the rows, not the highest number: 49 rows, numbered up to 51.
int StartupValues::rowCount()
{
    return int(std::size(kRows));
}

// index is a position from 0 to rowCount() - 1 and is not checked; row(40) is the row numbered 42.
const StartupValues::Row &StartupValues::row(int index)
{
    return kRows[index];
}
