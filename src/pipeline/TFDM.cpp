#include "pipeline/TFDM.h"

#include "data/ProgramDateSource.h"
#include "data/TFSDM.h"
#include "pms/PmsLink.h"

TFDM::TFDM(TFSDM &sdm, QObject *parent)
    : QObject(parent),
      m_sdm(sdm),
      m_fields(&sdm.params(), &m_display),
      m_pricer(&sdm.params()),
      m_linePass(&sdm.params(), sdm.ui(), &m_display),
      m_store(sdm),
      m_commands(sdm.params(), sdm.messages(), sdm.sql(), sdm.sqlText(), sdm.programDates(),
                 sdm.clock(), m_fields),
      m_folio(sdm.DB(), sdm.params(), sdm.messages(), sdm.errors(), sdm.sql(),
              sdm.programDates(), sdm.clock()),
      m_path(sdm, m_display, m_fields, m_pricer, m_store, m_commands),
      m_lineStore(sdm, m_path),
      m_alarms(sdm, m_path, [this] { return m_lineStore.station(); }),
      m_notice([&sdm](const QString &why) { sdm.errors().WriteErrorLog(why); })
{
    m_lineStore.setAfterCommit([this](const QList<SettledCall> &calls, qint64 upTo) {
        m_alarms.callsCommitted(calls, upTo);
    });
    m_lineStore.setAfterRestart([this](const QList<LineSpool::Entry> &lines, qint64 upTo) {
        m_alarms.recover(lines, upTo);
    });
    m_alarms.setLinesStored([this](qint64 upTo) { m_lineStore.keepLinesAbove(upTo); });
    connect(&m_alarms, &AlarmStep::raised, &m_notice, &DesktopNotice::show);
    m_linePass.setLineLog([this](const QString &line) { LogLine(line); });
    m_linePass.setPassScope(
        [&sdm] { return std::make_shared<ProgramDateSource::Hold>(sdm.programDates()); });
    m_store.setAfterNewRow(
        [this](const StoredCall &call) { return m_folio.PostCallToFolio(call, true); });
}

TFDM::~TFDM() = default;

QString TFDM::lineLogName()
{
    // While the database is out of reach the day stays the one last read, without a failed
    // read (and its report) for every line.
    const QDate day = m_lineStore.outage() && m_sdm.programDates().lastDate().isValid()
                          ? m_sdm.programDates().lastDate()
                          : m_sdm.ProgramDate();
    return day.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(".SNT");
}

void TFDM::LogLine(const QString &line)
{
    // The line log never stops the pipeline; a failed write is ignored.
    m_sdm.journal().JournalAction(lineLogName(), line);
}

void TFDM::readUnusedStartupValues()
{
    // Kept so that an administrator finds them in the parameter table; nothing reads them.
    ParamStore &p = m_sdm.params();
    p.ReadParam("Kontrol", "Ayıklamadaki Hatayı Yaz", "1");
    p.ReadParam("Telefonla Komut", "Santralden İşlem İçin Şifre No", "41639072");
    p.ReadParam("Genel", "Sagdan Oku", "0");
    p.ReadParam("Genel", "Kontur Float", "0");
    p.ReadParam("Kontrol", "Durumları Not Et", "0");
    p.ReadParam("Genel", "CR nin arkasina LF ekle", "0");
    p.ReadParam("Kontrol", "DBye Aktarda Hatayı Yaz", "1");
    p.ReadParam("Sistem", "Gelen Bilgiyi Incele", "0");
    p.ReadParam("Sistem", "Mesaj Ver", "0");
    p.ReadParam("Aktar", "Boş Odadan Aramaları TSANTRAL Folyosuna Aktar", "0");
    p.ReadParam("Alanlar", "Alan Belirlerken Sıra No Yerine Karakter No Kullan", "0");
}

Status TFDM::start()
{
    m_folio.loadStartupValues();
    startPms();
    readUnusedStartupValues();
    m_commands.loadStartupValues();
    m_fields.loadStartupValues();
    m_pricer.loadStartupValues();
    m_linePass.loadStartupValues();
    Status status = m_linePass.loadLineEnd();
    if (Status s = m_pricer.loadPulseSettings(); !s && status)
        status = s;
    // The definitions are read so that every key exists for the administrator to fill in.
    for (const char *field : {"ICHAT", "ARANANNO", "SURE", "KONTUR", "NOTE"})
        m_fields.ExtractField(QString(), QString::fromLatin1(field));
    m_fields.EchoFieldDefinitions(1);
    LogLine(QStringLiteral(
        "         1         2         3         4         5         6         7         8         9"));
    LogLine(QStringLiteral("1234567890").repeated(10));
    // Before the line store, so the lines an earlier run left are looked at too. Alerts
    // that cannot start never stop capture.
    if (Status s = m_alarms.start(); !s)
        m_sdm.ReportError(QStringLiteral("Alarmlar başlatılamadı: ") + s.error());
    const Status kept = m_lineStore.start();
    // A program refused its workstation keeps its lines in the spool and stores none.
    m_capturing = kept || !m_lineStore.refusal().isEmpty();
    if (m_capturing)
        m_linePass.setKeeper(&m_lineStore);
    if (!kept) {
        if (!m_capturing) {
            const Status stopped = Status::failure(
                QStringLiteral("Bekleyen satırlar dosyası kullanılamıyor, çağrılar alınmıyor: ")
                + kept.error());
            m_sdm.ReportError(stopped.error());
            return stopped;
        }
        if (status)
            status = kept;
    }
    return status;
}

void TFDM::startPms()
{
    m_pmsSettings = PmsSettings::read(m_sdm.params());
    if (!m_pmsSettings.active)
        return;
    // The postings are kept for the link even when it cannot connect yet.
    m_pms = std::make_unique<PmsLink>(m_sdm.DB(), m_sdm.clock(), m_sdm.ui());
    m_folio.setPms(&m_pms->postings());
    m_commands.setPms(&m_pms->postings());
    connect(&m_lineStore, &LineStore::linesDone, m_pms.get(), &PmsLink::pump);
    if (Status s = PmsOutbox::prepare(m_sdm.DB(), m_sdm.params(), m_sdm.ui()); !s)
        m_sdm.ReportError(s.error());
    const QString problem = m_pmsSettings.addressProblem();
    if (!problem.isEmpty()) {
        m_sdm.ReportError(problem);
        return;
    }
    m_pms->setTiming([this] {
        PmsLink::Timing t;
        t.reconnectMs = m_pmsSettings.reconnectSeconds * 1000;
        return t;
    }());
    m_pms->start(m_pmsSettings.host, m_pmsSettings.port);
}

QString TFDM::waitingText() const
{
    QStringList parts;
    if (const QString calls = m_lineStore.waitingText(); !calls.isEmpty())
        parts << calls;
    if (m_pms && !m_pms->waitingText().isEmpty())
        parts << m_pms->waitingText();
    return parts.join(QStringLiteral(" - "));
}
