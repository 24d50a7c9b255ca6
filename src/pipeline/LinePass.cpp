#include "pipeline/LinePass.h"

#include "data/ParamStore.h"
#include "data/TextCodec.h"
#include "data/UserInterface.h"
#include "pipeline/LiveDisplay.h"

namespace {

const QString kGeneral = QStringLiteral("Genel");
const QString kReading = QStringLiteral("Okuma");
constexpr int kStatusPanel = 1;
constexpr int kShortestCallLine = 11;
// No exchange prints a call line this long; a line that grows past it never ended.
constexpr int kLongestLine = 4096;
constexpr qsizetype kAmpersandColumn = 80;

// The multi-line exchange starts every record with one of these.
bool opensRecord(const QByteArray &chunk)
{
    for (const char *opening : {"S ", "D ", "E ", "N ", "ATT "}) {
        if (chunk.startsWith(opening))
            return true;
    }
    return false;
}

// Pads in front of the character before the first "&" until the "&" stands at column 80.
QString moveAmpersandToColumn80(const QString &line)
{
    const qsizetype at = line.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= kAmpersandColumn)
        return line;
    QString moved = line;
    moved.insert(std::max<qsizetype>(at - 1, 0), QString(kAmpersandColumn - 1 - at, u' '));
    return moved;
}

} // namespace

LinePass::LinePass(ParamStore *params, UserInterface *ui, LiveDisplay *display)
    : m_params(params)
    , m_ui(ui)
    , m_display(display)
    , m_decode(&TextCodec::decodeWindows1254)
{
    Q_ASSERT(params);
    Q_ASSERT(ui);
    Q_ASSERT(display);
}

Status LinePass::loadLineEnd()
{
    const Result<LineEndChoice> choice = LineEndChoice::read(*m_params);
    if (!choice)
        return Status::failure(choice.error());
    m_lineEnd = *choice;
    return {};
}

void LinePass::loadStartupValues()
{
    m_wakeUpCode = m_params->ReadParam(kGeneral, QStringLiteral("WakeUp"), QStringLiteral("W"));
    m_brand = m_params->ReadParam(QStringLiteral("Santrallere Uyum"), QStringLiteral("Marka"),
                                  QString());
    m_cancelTexts.clear();
    for (const QString &key : {QStringLiteral("Gördüğün Satırı İptal Et !"),
                              QStringLiteral("Gördüğün Satırı İptal Et 2"),
                              QStringLiteral("Gördüğün Satırı İptal Et 3"),
                              QStringLiteral("Gördüğün Satırı İptal Et 4")}) {
        const QString text = m_params->ReadParam(kReading, key, QString());
        if (!text.isEmpty())
            m_cancelTexts.append(text);
    }
    m_writeIncoming = m_params->ReadFlag(QStringLiteral("Kontrol"),
                                         QStringLiteral("Gelen Satırı Yaz"), QStringLiteral("1"));
    m_databaseTransfer = m_params->ReadFlag(kGeneral, QStringLiteral("Database Aktar"),
                                            QStringLiteral("1"));
    m_phoneCommands = m_params->ReadFlag(QStringLiteral("Sistem"),
                                         QStringLiteral("Telefonla Komut Sistemini Kullan"),
                                         QStringLiteral("0"));
}

bool LinePass::readsPort()
{
    const QString zero = QStringLiteral("0");
    return m_params->ReadParam(QStringLiteral("Karel"), QStringLiteral("Varnelo Karelden Oku"),
                               zero) == zero
           && m_params->ReadParam(QStringLiteral("Telesis"),
                                  QStringLiteral("ComPort Yerine Telesis MDB den Oku"), zero)
                  == zero;
}

LinePass::PassOptions LinePass::readPassOptions()
{
    PassOptions options;
    options.multiLine = m_params->ReadFlag(kReading, QStringLiteral("Riva Diva Çoklu Satır"),
                                           QStringLiteral("0"));
    options.klassisG = m_params->ReadFlag(kReading, QStringLiteral("Klassis G satiri uyarla"),
                                          QStringLiteral("0"));
    return options;
}

void LinePass::ComPortRxFlag(const QByteArray &chunk)
{
    run(&chunk);
}

void LinePass::ComPortRxFlag()
{
    run(nullptr);
}

void LinePass::run(const QByteArray *chunk)
{
    status(QStringLiteral("Okuma Gerçekleşti"));
    PassOptions options = readPassOptions();
    // Another source chosen: whatever the port delivered is not a call line.
    bool broke = chunk && readsPort() && takeChunk(*chunk, options);

    if (m_running) {
        // Examining here would take the running pass's line a second time.
        m_runAgain = true;
        m_brokeAgain = m_brokeAgain || broke;
        return;
    }

    // Also when a collaborator throws: a pass left "running" would stall every later one.
    struct Running
    {
        LinePass *pass;
        ~Running()
        {
            pass->m_running = pass->m_runAgain = pass->m_brokeAgain = pass->m_keptInPass = false;
        }
    } running{this};
    m_running = true;
    const std::shared_ptr<void> scope = m_passScope ? m_passScope() : nullptr;

    // Lines that wait for the database are tried again at every pass.
    if (m_keeper)
        m_keeper->process();
    for (;;) {
        if (m_keeper && (broke || m_display->endsWithLineBreak()))
            examineLines(options);
        // Inside the loop: a message box of the work may let a trigger in, whose lines
        // the next round examines.
        if (m_keptInPass) {
            m_keptInPass = false;
            m_keeper->process();
        }
        if (!m_runAgain)
            break;
        m_runAgain = false;
        broke = m_brokeAgain;
        m_brokeAgain = false;
        options = readPassOptions();
    }

    // Breaks are kept per line here, so a last line that ended with its CR needs no LF
    // added to count as ended.
    m_display->trimTo(kDisplayLines);
    m_display->moveCaretToEnd();
}

bool LinePass::takeChunk(const QByteArray &raw, const PassOptions &options)
{
    // The port discards NULs; other sources of serial bytes must look the same.
    QByteArray chunk = raw;
    chunk.replace('\0', QByteArray());
    status(QStringLiteral("Okunan : [") + m_decode(chunk) + QLatin1Char(']'));

    if (options.multiLine) {
        // A record comes over several printed lines; only its opening starts a new line.
        chunk.replace('\r', QByteArray());
        chunk.replace('\n', QByteArray());
        if (opensRecord(chunk))
            chunk.prepend("\r\n");
    }
    // A NUL line end loads but never matches, as the port discards NULs.
    chunk.replace(m_lineEnd.lineEnd, QByteArrayLiteral("\r"));
    const bool broke = chunk.contains('\r');
    const int before = m_display->count();
    m_display->appendText(m_decode(chunk));
    if (!broke)
        status(QStringLiteral("Yeni Değil"));
    endCutLine(before);
    cutOverlongLines(before - 1);
    return broke;
}

void LinePass::cutOverlongLines(int from)
{
    // A wrong line-end setting or noise at a wrong speed must not grow a line without
    // bound: the overlong line is logged, reported, and closed without being examined.
    for (int i = std::max(from, 0); i < m_display->count(); ++i) {
        const QString &line = m_display->line(i);
        if (line.size() <= kLongestLine || LiveDisplay::isMarked(line))
            continue;
        log(line);
        status(QStringLiteral("Satır sonu gelmeden %1 karakteri aştı; satır kesildi.")
                   .arg(kLongestLine));
        m_display->markLine(i);
        if (i == m_display->count() - 1 && !m_display->lastLineComplete()) {
            m_display->appendText(QStringLiteral("\r"));
            // What comes up to the line's own end is the rest of it, not a line of its own.
            m_cutOpen = true;
            m_tailId = -1;
        }
    }
}

void LinePass::endCutLine(int before)
{
    if (!m_cutOpen)
        return;
    // The rest of a cut line starts the first line this text added, and may continue it
    // over later chunks.
    const int at = m_tailId >= 0 ? m_display->indexOfId(m_tailId)
                   : m_display->count() > before ? before
                                                 : -1;
    if (at < 0) {
        m_cutOpen = m_tailId < 0; // nothing of it came yet, or it is gone from the display
        return;
    }
    m_tailId = m_display->lineId(at);
    if (at == m_display->count() - 1 && !m_display->lastLineComplete())
        return;
    m_cutOpen = false;
    m_tailId = -1;
    const QString rest = m_display->line(at);
    if (rest.isEmpty())
        return;
    log(rest);
    status(QStringLiteral("Kesilen satırın kalanı (%1 karakter) çağrı olarak incelenmedi.")
               .arg(rest.size()));
    m_display->markLine(at);
}

void LinePass::examineLines(const PassOptions &options)
{
    // A last line still arriving is left for a later pass: examined now, it would be stored
    // with half its fields, and the rest would continue a line already marked.
    // Lines added meanwhile wait for the next round: notes carry the mark anyway, and
    // lines from a nested trigger set m_runAgain.
    const int lineCount = m_display->count() - (m_display->lastLineComplete() ? 0 : 1);
    for (int i = 0; i < lineCount && i < m_display->count(); ++i) {
        const QString &line = m_display->line(i);
        if (LiveDisplay::isMarked(line) || line.size() < kShortestCallLine)
            continue;
        if (!examineLine(i, options))
            return; // in order: the lines behind it wait with it
    }
}

bool LinePass::examineLine(int index, const PassOptions &options)
{
    // The store may write notes in front of a last line still arriving, so the line is
    // found again by its id before it is marked.
    const qint64 id = m_display->lineId(index);

    QString currentLine = m_display->line(index);
    if (options.multiLine)
        currentLine = moveAmpersandToColumn80(currentLine);
    m_display->replaceLine(index, currentLine);
    const QString displayLine = currentLine;

    const bool klassisG = options.klassisG && currentLine.contains(QLatin1Char('G'));
    if (klassisG) {
        // The display keeps the columns; only the call loses them.
        currentLine.remove(9, 10);
    }
    const bool store = m_databaseTransfer && shouldStore(currentLine, displayLine);

    // The work is kept before the line reaches the line log: a line found in the log after
    // a crash is then either done or still kept, never lost in between.
    if (store || m_phoneCommands) {
        if (const Status s = m_keeper->keep(currentLine, store, m_phoneCommands); !s) {
            status(s.error());
            return false;
        }
        m_keptInPass = true; // done together with the pass's other lines, at its end
    }

    if (m_writeIncoming)
        log(displayLine);
    if (klassisG) {
        status(currentLine);
        log(currentLine + QStringLiteral(" (G Düzenlemesi Sonrası)"));
    }

    // Marked even when the work later fails, so the line is never examined again; a line
    // the database could not take waits in the keeper's spool.
    const int at = m_display->indexOfId(id, index);
    if (at >= 0)
        m_display->markLine(at);
    return true;
}

bool LinePass::shouldStore(const QString &currentLine, const QString &displayLine) const
{
    if (currentLine.size() < 3)
        return false;
    if (currentLine.left(1) == m_wakeUpCode)
        return false;
    if (m_brand == QLatin1String("TELESIS")) {
        const qsizetype column = currentLine.indexOf(QLatin1Char('T')) + 1;
        if (column < 66 || column > 79)
            return false;
    }
    for (const QString &cancel : m_cancelTexts) {
        if (displayLine.contains(cancel))
            return false;
    }
    return true;
}

void LinePass::status(const QString &text)
{
    m_ui->statusMessage(kStatusPanel, text);
}

void LinePass::log(const QString &line)
{
    if (m_lineLog)
        m_lineLog(line);
}
