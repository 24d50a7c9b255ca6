#pragma once

class ParamStore;

// The workstation's settings of raw ("DOS") printer output.
struct RawPrintSettings
{
    int linesPerPage = 55; // "DOS Çıktı Satır Sayısı"; 0: no page breaks
    bool condensed = true; // "DOS Çıktısında Dar Yazı Komutu Gönder": code 15 first
    bool finalFormFeed = true; // "Sayfa Sonu Komutu Gonder"

    static RawPrintSettings read(ParamStore &params);
};
