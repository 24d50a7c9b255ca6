/*
 * Lists LOGLISTESI rows newest first, ordered by date and then time, and allows no kind of update
 * on them. Every column except LOGID, ISLEM and KAYITNO also appears on the record page. The two
 * content columns are displayed after RecordHistory::withoutHashes has processed them. The added
 * action emits an SQL row's statement on sendToReportDesigner, but only after the report
 * designer's password.
 */
#include "forms/ui/TFLog.h"

#include "data/TFSDM.h"
#include "security/RecordHistory.h"
#include "security/SystemPasswords.h"

#include <QAction>

TFLog::TFLog(TFSDM &sdm, QWidget *parent) : TFStdDev(sdm, parent)
{
    setObjectName(QStringLiteral("FLog"));
    setWindowTitle(QStringLiteral("Log Listesi"));
    tDBG().eTableName = QStringLiteral("LOGLISTESI");
    tDBG().eOrder = QStringLiteral("TARIH DESC,SAAT DESC");
    tDBG().eAllowedUpdateKinds = {};
    const struct
    {
        const char *field;
        const char *caption;
    } columns[] = { { "LOGID", "Log No" }, { "TARIH", "Tarih" }, { "SAAT", "Saat" },
        { "KULLANICI", "Kullanıcı" }, { "ISLEM", "İşlem" }, { "TABLOADI", "Table" },
        { "ICERIK1", "İçerik" }, { "KAYITNO", "Kayıt No" }, { "DEGISIKLIK", "Değişiklik" } };
    for (const auto &c : columns)
        addColumn(QLatin1String(c.field), QString::fromUtf8(c.caption));
    for (const auto &c : columns)
        if (qstrcmp(c.field, "LOGID") && qstrcmp(c.field, "ISLEM") && qstrcmp(c.field, "KAYITNO"))
            addRecordField(QLatin1String(c.field), QString::fromUtf8(c.caption), true);

    // Rows written before passwords were masked in the history may still hold a hash.
    setDisplayText([this](int row, const QString &field) -> std::optional<QString> {
        // Only ICERIK1 and DEGISIKLIK are rewritten, matched in any letter case. Returning nullopt
        // leaves the grid's own text for every other field.
        if (field.compare(QLatin1String("ICERIK1"), Qt::CaseInsensitive) != 0
            && field.compare(QLatin1String("DEGISIKLIK"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QString text = tDBG().value(row, tDBG().FieldIndex(field)).toString();
        const QString shown = RecordHistory::withoutHashes(text);
        // nullopt when nothing was removed keeps the stored text. Only rows that contained a hash
        // get a replacement string.
        return shown == text ? std::nullopt : std::optional<QString>(shown);
    });

    auto *send = new QAction(QStringLiteral("SQL Rapor Tasarıma Gönder"), this);
    send->setObjectName(QStringLiteral("ASQLRaporTas"));
    connect(send, &QAction::triggered, this, &TFLog::sendSql);
    addAction(send);
}

void TFLog::showRecord(const QString &table, const QString &recordNo)
{
    // Narrowing to one table and record is done by RecordHistory on this form's set.
    RecordHistory::showRecord(tDBG(), table, recordNo);
}

void TFLog::sendSql()
{
    // Only a row whose ISLEM is exactly "SQL" can be sent. Any other row, or an empty list, ends
    // here without a message.
    if (!tDBG().Active() || tDBG().RecordCount() == 0
        || tDBG().FieldByName(QStringLiteral("ISLEM")).toString() != QLatin1String("SQL"))
        return;
    SystemPasswords passwords(sdm().params(), sdm().messages());
    if (!passwords.AskPassword(QStringLiteral("Rapor Tasarıma Giriş Şifresi")))
        return;
    QString sql = tDBG().FieldByName(QStringLiteral("ICERIK1")).toString();
    // Double quotes become single quotes before emitting, so WHERE A="X" goes out as WHERE A='X'.
    emit sendToReportDesigner(sql.replace(QLatin1Char('"'), QLatin1Char('\'')));
}
