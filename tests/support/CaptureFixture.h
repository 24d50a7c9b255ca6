#pragma once

#include "support/TestDatabase.h"

// A fresh database on either engine set up as a site using the simulator would set it up:
// its column definitions and a program date; for tests that run the built program on it.
class CaptureFixture : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        const struct
        {
            const char *key;
            const char *value;
        } columns[] = {
            {"ICHAT Bas Kolon No", "16"},    {"ICHAT Bitis Kolon No", "19"},
            {"ARANANNO Bas Kolon No", "21"}, {"ARANANNO Bitis Kolon No", "40"},
            {"ARANAN Bas Kolon No", "21"},   {"ARANAN Bitis Kolon No", "40"},
            {"SURE Bas Kolon No", "42"},     {"SURE Bitis Kolon No", "49"},
            {"KONTUR Bas Kolon No", "51"},   {"KONTUR Bitis Kolon No", "55"},
            {"NOTE Bas Kolon No", "57"},     {"NOTE Bitis Kolon No", "59"},
        };
        for (const auto &c : columns)
            param("SANTRAL ALANLAR", c.key, c.value);
        t->exec("INSERT INTO PTARIH (TARIH) VALUES (?)", {QDate(2026, 12, 1)});
    }

    void param(const QString &section, const QString &key, const QString &value)
    {
        t->exec("DELETE FROM [CONFIG] WHERE SECTIONSTR=? AND KEYNAME=?", {section, key});
        t->exec("INSERT INTO [CONFIG] (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) "
                "VALUES ('SANTRAL', ?, ?, ?)",
                {section, key, value});
    }

};
