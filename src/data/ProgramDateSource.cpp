#include "data/ProgramDateSource.h"

#include "data/DateHelpers.h"
#include "data/ErrorReporter.h"
#include "data/Messages.h"
#include "data/SqlExecutor.h"
#include "data/SqlText.h"

#include <QDateTime>

ProgramDateSource::ProgramDateSource(SqlExecutor &sql, const SqlText &text, Messages &messages,
                                     ErrorReporter &errors, const Clock &clock,
                                     std::function<bool()> followsNightAudit)
    : m_sql(sql),
      m_text(text),
      m_messages(messages),
      m_errors(errors),
      m_clock(clock),
      m_followsNightAudit(std::move(followsNightAudit))
{
}

ProgramDateSource::Read ProgramDateSource::read(QDate *date)
{
    switch (m_sql.ReadProgramDateRow(QStringLiteral("SELECT TARIH FROM PTARIH"))) {
    case SqlExecutor::Fetch::Failed: return Read::Failed;
    case SqlExecutor::Fetch::NoRow: return Read::Empty;
    case SqlExecutor::Fetch::Row: break;
    }
    const QVariant v = m_sql.qRaporTarih().value(0);
    // A statement left open keeps SQLite's shared lock, and another workstation's writes
    // would wait for it.
    m_sql.qRaporTarih().finish();
    // A row without a date is as good as no row: the night audit has not written one.
    if (v.isNull())
        return Read::Empty;
    switch (v.typeId()) {
    case QMetaType::QDate: *date = v.toDate(); break;
    case QMetaType::QDateTime: *date = v.toDateTime().date(); break;
    default: *date = QDate::fromString(v.toString().left(10), Qt::ISODate); break;
    }
    if (date->isValid())
        return Read::Date;
    // A value we do not understand is kept, never replaced by ours.
    m_errors.ReportError(QStringLiteral("PTARIH Tarihi Okunamadı : ") + v.toString());
    return Read::Failed;
}

QDate ProgramDateSource::ProgramDate()
{
    if (m_holds > 0 && m_held.isValid())
        return m_held;
    const QDate date = readProgramDate();
    if (m_holds > 0)
        m_held = date;
    return date;
}

QDate ProgramDateSource::readProgramDate()
{
    const QDate today = m_clock().date();
    m_last = today;
    if (m_followsNightAudit && !m_followsNightAudit())
        return today;

    QDate date;
    Read r = read(&date);
    if (r == Read::Empty) {
        m_messages.ShowWarning(QStringLiteral("Tarih Okunamıyor; Yeniden Denenecek"));
        r = read(&date);
    }
    switch (r) {
    case Read::Date: m_last = m_lastRead = date; return date;
    // A failed read is reported by the executor; the hotel's date stays as it is, and the
    // answer is the day last read, so that a database gone for a moment does not move the
    // calls and the line log to the calendar's day.
    case Read::Failed:
        if (m_lastRead.isValid())
            m_last = m_lastRead;
        return m_last;
    case Read::Empty: return repair(today);
    }
    return today;
}

QDate ProgramDateSource::repair(const QDate &today)
{
    const QString text = DateHelpers::dateText(today);
    m_messages.ShowWarning(QStringLiteral("Tarih Programdan Okunmadı; Değeri ") + text
                           + QStringLiteral(" Olarak Ayarlanacak."));
    if (!m_sql.RunSQL(QStringLiteral("DELETE FROM PTARIH"))
        || !m_sql.RunSQL(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {today}))
        return today;
    m_messages.ShowInfo(QStringLiteral("Tarih Değeri ") + text
                        + QStringLiteral(" Olarak Ayarlandı. \nYanlış ise Sistem-Kuruluş-"
                                         "Program Tarihi Değiştir den Düzeltiniz..."));
    m_errors.ReportError(QStringLiteral("Günün Tarihi Okunmadı ve Yeni Tarih ") + text
                         + QStringLiteral(" Olarak Set Edildi."));
    return today;
}

QString ProgramDateSource::ProgramDateLiteral()
{
    return m_text.DateLiteral(ProgramDate());
}
