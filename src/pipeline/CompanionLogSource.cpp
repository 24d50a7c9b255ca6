#include "pipeline/CompanionLogSource.h"

#include "data/HomeFolder.h"
#include "data/ParamStore.h"
#include "data/TextCodec.h"
#include "data/UserInterface.h"
#include "pipeline/LinePass.h"
#include "pipeline/LiveDisplay.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Karel");
constexpr int kDefaultPeriod = 5;
constexpr int kTracePanel = 0;
constexpr qint64 kNotLoaded = -1;

qsizetype afterLastBreak(const QByteArray &bytes)
{
    const qsizetype cr = bytes.lastIndexOf('\r');
    const qsizetype lf = bytes.lastIndexOf('\n');
    return std::max(cr, lf) + 1;
}

// Blank lines carry nothing; the companion program may end its lines with CR, LF or both.
QStringList splitLines(const QByteArray &bytes)
{
    QString text = TextCodec::decodeSiteText(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines;
}

} // namespace

CompanionLogSource::CompanionLogSource(ParamStore &params, UserInterface &ui,
                                       const HomeFolder &home, LiveDisplay &display,
                                       LinePass &pass, QObject *parent)
    : QObject(parent), m_params(params), m_ui(ui), m_home(home), m_display(display), m_pass(pass)
{
    m_timer.setInterval(kDefaultPeriod * 1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void CompanionLogSource::start()
{
    bool ok = false;
    int seconds = m_params.ReadParam(kSection, QStringLiteral("Karelden Okuma Sıklıgı (sn)"),
                                     QString::number(kDefaultPeriod))
                      .trimmed()
                      .toInt(&ok);
    if (!ok || seconds <= 0)
        seconds = kDefaultPeriod;
    m_display.appendNote(QStringLiteral("Varnelo Karel Programından Okuyacak... "
                                        "Lütfen Varnelo Kareli Açınız"));
    m_display.append(QString());
    m_timer.start(seconds * 1000);
    emit stateChanged();
}

void CompanionLogSource::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit stateChanged();
}

QString CompanionLogSource::logPath()
{
    return m_home.filePath(m_params.ReadParam(
        kSection, QStringLiteral("Karelin Yazdığı Log Dosyası Adı"),
        QStringLiteral("ds200_varnelo.log")));
}

QString CompanionLogSource::tempPath()
{
    return m_home.filePath(m_params.ReadParam(kSection,
                                              QStringLiteral("Karelden Okunan Temp Dosyası Adı"),
                                              QStringLiteral("SntTemp.Tmp")));
}

QString CompanionLogSource::stateText() const
{
    return isRunning() ? QStringLiteral("Varnelo Karel programının log dosyası okunuyor")
                       : QStringLiteral("Varnelo Karel programının log dosyası okunmuyor!");
}

int CompanionLogSource::tick()
{
    const QString log = logPath();
    const QString temp = tempPath();

    QStringList lines = takeTempTail(temp);
    if (!QFileInfo(temp).exists() && !QFileInfo(temp).isSymLink()) {
        m_tempTaken = kNotLoaded;
        status(QStringLiteral("TempDosya Silindi"));
    } else if (QFile::remove(temp)) {
        m_tempTaken = kNotLoaded;
        status(QStringLiteral("TempDosya Silindi"));
    } else {
        status(QStringLiteral("TempDosya Silinemedi"));
    }

    // A temp file that could not be deleted stays in the way, so the rename fails and the
    // log waits for a later tick.
    if (QFile::rename(log, temp)) {
        status(QStringLiteral("Karel Dosyası Rename Edildi"));
        lines += loadTemp(temp);
    } else {
        status(QStringLiteral("Karel Dosyası Rename Edilemedi"));
    }

    if (lines.isEmpty())
        return 0;
    for (const QString &line : lines)
        m_display.append(line);
    status(QStringLiteral("Karelden Okunanlar Alındı, Şimdi Aktarım Başlıyacak..."));
    m_pass.ComPortRxFlag();
    return int(lines.size());
}

QStringList CompanionLogSource::takeTempTail(const QString &temp)
{
    QFile file(temp);
    if (m_tempTaken == kNotLoaded || !file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() <= m_tempTaken || !file.seek(m_tempTaken))
        return {};
    // The file is about to be deleted, so whatever stands after the last break is all
    // that will ever come of that line.
    const QByteArray tail = file.readAll();
    m_tempTaken += tail.size();
    return splitLines(tail);
}

QStringList CompanionLogSource::loadTemp(const QString &temp)
{
    // Renamed but unreadable for now: the next tick reads it whole before the delete.
    m_tempTaken = 0;
    QFile file(temp);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A last line without its break may still be being written; it is read with the tail
    // at the next tick.
    const QByteArray bytes = file.readAll();
    const qsizetype whole = afterLastBreak(bytes);
    m_tempTaken = whole;
    return splitLines(bytes.left(whole));
}

void CompanionLogSource::status(const QString &text)
{
    m_ui.statusMessage(kTracePanel, text);
}
