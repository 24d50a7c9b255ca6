#include "alerts/AlarmStep.h"

#include "alerts/CommandHook.h"
#include "data/Messages.h"
#include "data/ParamStore.h"
#include "data/TFSDM.h"
#include "pipeline/CallPath.h"
#include "pipeline/CallPricer.h"
#include "pipeline/DecimalText.h"

#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr int kRetryMs = 60000;
constexpr int kSilenceMs = 60000;
// Alerts other than urgent ones are written at most this often.
constexpr int kFlushMs = 1000;
// How long their write waits for another program's lock: capture runs on this thread, and
// what is not written now is written at the next try.
constexpr int kFlushLockWaitMs = 50;
} // namespace

AlarmStep::AlarmStep(TFSDM &sdm, CallPath &path, std::function<QString()> station,
                     QObject *parent)
    : QObject(parent),
      m_sdm(sdm),
      m_path(path),
      m_station(std::move(station)),
      m_store(sdm.DB())
{
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &AlarmStep::runActions);
    m_silence.setInterval(kSilenceMs);
    connect(&m_silence, &QTimer::timeout, this,
            [this] { checkSilence(m_sdm.clock()()); });
    m_flush.setSingleShot(true);
    m_flush.setInterval(kFlushMs);
    connect(&m_flush, &QTimer::timeout, this, &AlarmStep::flush);
}

AlarmStep::~AlarmStep()
{
    // What is not written now is found again at the next start: its lines stay in the
    // spool, and its actions are started then.
    write();
    // The worker's mail and command end within their timeouts; their results are taken
    // again at the next start, as the alerts are still waiting.
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

Status AlarmStep::start()
{
    ParamStore &p = m_sdm.params();
    m_enabled = p.ReadFlag("Alarm", "Alarmlar Açık", "0");
    // Read so that every key exists for the administrator to fill in.
    const int retrySeconds = p.ReadInt("Alarm", "Yeniden Deneme Saniye", kRetryMs / 1000);
    p.ReadParam("Alarm", "SMTP Sunucu", "");
    p.ReadParam("Alarm", "SMTP Kullanıcı", "");
    p.ReadParam("Alarm", "Alıcılar", "");
    p.ReadParam("Alarm", "Gönderen", "santral@localhost");
    p.ReadParam("Alarm", "SMTP CA Dosyası", "");
    p.ReadInt("Alarm", "Özet Dakika", 0);
    p.ReadParam("Alarm", "Komut", "");
    p.ReadInt("Alarm", "Komut Zaman Aşımı Saniye", 10);
    if (!m_enabled)
        return {};
    if (Status s = m_store.ensure(p, m_sdm.ui()); !s)
        return s;
    m_lastLine = m_sdm.clock()();
    m_retry.setInterval(std::max(1, retrySeconds) * 1000);
    m_retry.start();
    m_silence.start();
    runActions();
    return {};
}

void AlarmStep::callsCommitted(const QList<SettledCall> &calls, qint64 upTo)
{
    if (!m_enabled)
        return;
    m_linesUpTo = std::max(m_linesUpTo, upTo);
    if (!calls.isEmpty()) {
        m_lastLine = calls.last().at;
        m_rules.lineCame();
    }
    gather(evaluate(calls));
}

void AlarmStep::recover(const QList<LineSpool::Entry> &lines, qint64 upTo)
{
    if (!m_enabled) {
        // Nothing looks at the lines, so the spool need not keep them.
        if (m_linesStored)
            m_linesStored(std::numeric_limits<qint64>::max());
        return;
    }
    const QString station = m_station();
    const Result<std::optional<qint64>> stored = m_store.linesUpTo(station);
    if (stored && !stored->has_value()) {
        // The first start with alerts here: no earlier run left a line unlooked at.
        m_storedUpTo = m_linesUpTo = upTo;
        if (Status s = m_store.add({}, station, upTo); !s)
            m_sdm.errors().WriteErrorLog(s.error());
        if (m_linesStored)
            m_linesStored(upTo);
        return;
    }
    // Not known, every line the spool still holds is looked at: an alert twice rather
    // than none.
    if (!stored)
        m_sdm.errors().WriteErrorLog(
            QStringLiteral("Alarmların son satır numarası okunamadı: ") + stored.error());
    m_storedUpTo = stored ? **stored : 0;
    m_linesUpTo = std::max(m_storedUpTo, upTo);
    if (m_linesStored)
        m_linesStored(m_storedUpTo);
    QList<SettledCall> calls;
    bool settingsRead = false;
    for (const LineSpool::Entry &line : lines) {
        if (!line.store || line.number <= m_storedUpTo || line.number > upTo)
            continue;
        if (!std::exchange(settingsRead, true))
            m_path.readSettings();
        // Priced again, as its stored row does not say all the rules look at (nor is there
        // one for a call pricing dropped); its time is now, as the run that took it is gone.
        const Messages::BoxHold boxes(m_sdm.messages());
        if (const Result<PricedCall> priced = m_path.price(line.line); priced)
            calls.append({*priced, m_sdm.clock()(), line.number});
    }
    const QList<RaisedAlarm> found = evaluate(calls);
    for (const RaisedAlarm &a : found)
        emit raised(a);
    // At once: the lines wait in the spool until it is written.
    m_gathered += found;
    flush();
}

void AlarmStep::readRules()
{
    // Read again at most as often as alerts are written, rather than for every group of
    // lines: an edited rule or a stay opened applies within a second.
    if (m_readAt.isValid() && !m_readAt.hasExpired(kFlushMs))
        return;
    m_readAt.start();
    m_rooms.reset();
    // Unreadable, the rules read last still apply.
    if (Result<QList<AlarmRule>> rules = m_store.rules(); rules)
        m_rules.setRules(*rules);
    else
        m_sdm.errors().WriteErrorLog(QStringLiteral("Alarm kuralları okunamadı: ")
                                     + rules.error());
}

const AlarmStore::Rooms &AlarmStep::rooms()
{
    if (!m_rooms) {
        Result<AlarmStore::Rooms> r = m_store.rooms();
        if (!r)
            m_sdm.errors().WriteErrorLog(QStringLiteral("Alarm için odalar okunamadı: ")
                                         + r.error());
        m_rooms = r ? *r : AlarmStore::Rooms();
    }
    return *m_rooms;
}

QList<RaisedAlarm> AlarmStep::evaluate(const QList<SettledCall> &calls)
{
    if (calls.isEmpty())
        return {};
    readRules();
    const bool needsRooms = m_rules.needsRooms();
    QList<RaisedAlarm> raised;
    for (const SettledCall &settled : calls) {
        const PricedCall &p = settled.priced;
        CallFacts f;
        f.at = settled.at;
        f.extension = p.call.items.extension.trimmed();
        f.dialledNumber = p.call.items.dialledNumber.trimmed();
        f.duration = p.call.items.duration.trimmed();
        f.minutes = f.duration.isEmpty()
                        ? 0
                        : CallPricer::DurationMinutes(f.duration, m_path.settings());
        f.price = p.price.price;
        f.accepted = p.accepted;
        if (needsRooms) {
            f.room = rooms().roomOf.value(f.extension);
            f.stay = rooms().guestIn.contains(f.room);
            f.guest = rooms().guestIn.value(f.room);
        }
        QList<RaisedAlarm> found = m_rules.evaluate(f);
        if (!found.isEmpty() && !needsRooms) {
            // The alert names the room and its guest even when no rule needed them.
            for (RaisedAlarm &a : found) {
                a.call.room = rooms().roomOf.value(f.extension);
                a.call.stay = rooms().guestIn.contains(a.call.room);
                a.call.guest = rooms().guestIn.value(a.call.room);
            }
        }
        raised += found;
    }
    return raised;
}

void AlarmStep::checkSilence(const QDateTime &now)
{
    if (!m_enabled)
        return;
    readRules();
    gather(m_rules.silence(m_lastLine, now));
}

void AlarmStep::gather(const QList<RaisedAlarm> &alarms)
{
    for (const RaisedAlarm &a : alarms)
        emit raised(a);
    m_gathered += alarms;
    const bool urgent = std::any_of(alarms.cbegin(), alarms.cend(),
                                    [](const RaisedAlarm &a) { return a.priority <= 1; });
    // Timed here as well as by the timer: a backlog of lines keeps the timer from running.
    if (urgent || !m_sinceFlush.isValid() || m_sinceFlush.hasExpired(kFlushMs))
        flush();
    else if (!m_flush.isActive())
        m_flush.start();
}

Status AlarmStep::flush()
{
    const bool actions = std::any_of(m_gathered.cbegin(), m_gathered.cend(),
                                     [](const RaisedAlarm &a) { return a.mail || a.command; });
    if (Status s = write(); !s)
        return s;
    if (actions)
        runActions();
    return {};
}

Status AlarmStep::write()
{
    m_flush.stop();
    if (!m_enabled || (m_gathered.isEmpty() && m_linesUpTo <= m_storedUpTo))
        return {};
    m_sinceFlush.start();
    const qint64 upTo = m_linesUpTo > m_storedUpTo ? m_linesUpTo : -1;
    if (Status s = m_store.add(m_gathered, m_station(), upTo, kFlushLockWaitMs); !s) {
        // Kept for the next try; their lines stay in the spool meanwhile. The call is
        // committed and cannot be taken back; the failure is told where it can be, once.
        if (s.error() != m_flushFailure) {
            m_flushFailure = s.error();
            m_sdm.errors().WriteErrorLog(s.error());
            m_sdm.messages().StatusMessage(s.error(), 1);
        }
        m_flush.start();
        return s;
    }
    m_flushFailure.clear();
    m_gathered.clear();
    if (upTo >= 0) {
        m_storedUpTo = upTo;
        if (m_linesStored)
            m_linesStored(upTo);
    }
    return {};
}

MailSettings AlarmStep::mailSettings()
{
    ParamStore &p = m_sdm.params();
    MailSettings m;
    m.server = p.ReadParam("Alarm", "SMTP Sunucu", "");
    m.user = p.ReadParam("Alarm", "SMTP Kullanıcı", "");
    m.from = p.ReadParam("Alarm", "Gönderen", "santral@localhost");
    m.caFile = p.ReadParam("Alarm", "SMTP CA Dosyası", "");
    for (const QString &to : p.ReadParam("Alarm", "Alıcılar", "").split(
             QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        if (!to.trimmed().isEmpty())
            m.to.append(to.trimmed());
    // Kept as the server password is: in the home folder's Database.ini, readable by its
    // owner only; never in CONFIG, a journal or a log.
    m.password = p.ReadDatabaseIni("Alarm", "SMTP Şifre", "");
    return m;
}

QString AlarmStep::describe(const StoredAlarm &a)
{
    const DecimalText numbers;
    return QStringLiteral("%1  %2  öncelik %3\n%4\nİç hat: %5  Oda: %6  Misafir: %7\n"
                          "Aranan: %8  Süre: %9  Fiyat: %10\n")
        .arg(a.at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), a.rule)
        .arg(a.priority)
        .arg(a.text, a.extension, a.room, a.guest, a.dialledNumber, a.duration,
             numbers.text(a.price));
}

void AlarmStep::runActions()
{
    if (!m_enabled)
        return;
    if (m_worker) {
        m_again = true;
        return;
    }
    const QString station = m_station();
    m_jobs.clear();
    m_mail = mailSettings();
    m_command = m_sdm.params().ReadParam("Alarm", "Komut", "").trimmed();
    m_folder = m_sdm.home().path();
    m_commandTimeoutMs = 1000 * std::max(1, m_sdm.params().ReadInt(
                                                "Alarm", "Komut Zaman Aşımı Saniye", 10));

    if (Result<QList<StoredAlarm>> mails = m_store.waiting(AlarmStore::Action::Mail, station);
        mails && !mails->isEmpty()) {
        const int digestMinutes = m_sdm.params().ReadInt("Alarm", "Özet Dakika", 0);
        if (digestMinutes > 0) {
            // One message for the alerts gathered since the oldest became due.
            if (mails->first().at.addSecs(60LL * digestMinutes) <= m_sdm.clock()()) {
                Job j{AlarmStore::Action::Mail, {}, {}, {}, {}, {}};
                j.subject = QStringLiteral("Santral alarmları: %1").arg(mails->size());
                for (const StoredAlarm &a : *mails) {
                    j.ids.append(a.id);
                    j.body += describe(a) + QLatin1Char('\n');
                }
                m_jobs.append(j);
            }
        } else {
            for (const StoredAlarm &a : *mails) {
                Job j{AlarmStore::Action::Mail, {a.id}, {}, {}, {}, {}};
                j.subject = QStringLiteral("Santral alarmı %1: %2").arg(a.rule, a.text);
                j.body = describe(a);
                m_jobs.append(j);
            }
        }
    }
    if (Result<QList<StoredAlarm>> hooks
        = m_store.waiting(AlarmStore::Action::Command, station);
        hooks) {
        for (const StoredAlarm &a : *hooks) {
            Job j{AlarmStore::Action::Command, {a.id}, {}, {}, {}, {}};
            j.arguments = {a.rule,
                           QString::number(a.priority),
                           a.at.toString(Qt::ISODate),
                           a.extension,
                           a.room,
                           a.guest,
                           a.dialledNumber,
                           DecimalText(QLocale::c()).text(a.price),
                           a.duration,
                           a.text};
            m_jobs.append(j);
        }
    }
    if (m_jobs.isEmpty())
        return;
    m_worker = QThread::create([this] {
        for (Job &j : m_jobs) {
            if (j.action == AlarmStore::Action::Mail)
                j.result = MailSender::send(m_mail, j.subject, j.body);
            else if (m_command.isEmpty())
                j.result = Status::failure(QStringLiteral("Alarm komutu tanımlı değil"));
            else
                j.result = CommandHook::run(m_command, j.arguments, m_commandTimeoutMs, m_folder);
        }
    });
    connect(m_worker, &QThread::finished, this, &AlarmStep::finishActions);
    m_worker->start();
}

void AlarmStep::finishActions()
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    for (const Job &j : std::as_const(m_jobs)) {
        for (qint64 id : j.ids) {
            const Status s = j.result ? m_store.actionDone(j.action, id)
                                      : m_store.actionFailed(j.action, id, j.result.error());
            if (!s)
                m_sdm.errors().WriteErrorLog(s.error());
        }
        // Logged without the settings: the password never reaches a log.
        if (!j.result)
            m_sdm.errors().WriteErrorLog(j.result.error());
    }
    m_jobs.clear();
    emit actionsDone();
    if (std::exchange(m_again, false))
        runActions();
}
