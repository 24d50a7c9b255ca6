#pragma once

#include "data/TFSDM.h"
#include "pipeline/TFDM.h"
#include "pms/PmsLink.h"
#include "support/StationFixture.h"
#include "support/FeedProcess.h"

#include <QSqlQuery>

// A site with the hotel system link switched on, room 105 on extension 105, and the
// program built as it runs; the link's address is the test's to choose.
class PmsFixture : public StationFixture
{
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        param("IPPhone", "Koc Net Aktif", "1");
        param("Sistem", "Telefonla Komut Sistemini Kullan", "1");
        param("PMS", "Bağlantı Aktif", "1");
        // A port nobody listens on, until a test says otherwise.
        param("PMS", "Adres", "127.0.0.1:1");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('105', '105')");
        t->exec("INSERT INTO ICHAT (KODU, YERI) VALUES ('106', '106')");
        t->exec("INSERT INTO ODALAR (ODANO, DURUM) VALUES ('105', NULL)");
    }

    void startProgram()
    {
        ASSERT_NO_FATAL_FAILURE(StationFixture::startProgram());
        ASSERT_NE(dm->pms(), nullptr);
    }
    void guest(const QString &room, const QString &stay, const QString &name = "Ali Veli")
    {
        t->exec("INSERT INTO PMSKONAK (ODANO, KONAKNO, ADI) VALUES (?, ?, ?)", {room, stay, name});
    }
    // PNO, state and record text of every queued record, in number order.
    QStringList queue(const QString &what = "PNO, DURUM, KAYIT")
    {
        QStringList out;
        QSqlQuery q = t->exec("SELECT " + what + " FROM PMSKUYRUK ORDER BY PNO");
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i).toString();
            out << row.join(' ');
        }
        return out;
    }
    // A record's text without its time stamp, which the clock decides.
    static QString unstamped(QString text)
    {
        const qsizetype da = text.indexOf("DA");
        return da > 0 && text.indexOf("|DA") == da - 1 ? text.left(da) : text;
    }
};
