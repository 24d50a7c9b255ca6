#pragma once

#include "data/Result.h"
#include "pipeline/LineEndChoice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class LiveDisplay;
class ParamStore;
class UserInterface;

// Does a line's database work (telephone command, call store) so that no line is lost or
// done twice: keep() writes the work durably before the line is logged and marked,
// process() then does it, now or, while the database cannot be reached, later. The only
// way a line reaches the database.
class LineKeeper
{
public:
    virtual ~LineKeeper() = default;
    virtual Status keep(const QString &line, bool store, bool phoneCommand) = 0;
    virtual void process() = 0;
};

// The line pass `ComPortRxFlag`: turns the exchange's chunks into lines of `Gorusmeler` and
// examines every new line once: logs it, adjusts it for the exchange, filters it, offers it
// to the telephone commands and stores it as a call.
class LinePass
{
public:
    using LineSink = std::function<void(const QString &line)>;
    using Decoder = std::function<QString(const QByteArray &bytes)>;

    static constexpr int kDisplayLines = 75;

    LinePass(ParamStore *params, UserInterface *ui, LiveDisplay *display);

    // The day's line log; may be unset.
    void setLineLog(LineSink log) { m_lineLog = std::move(log); }
    // Lines are examined only once a keeper takes their work: a line examined without one
    // would be logged and marked with its call nowhere.
    void setKeeper(LineKeeper *keeper) { m_keeper = keeper; }
    // Called as a pass starts; what it gives lives until the pass ends (the call data module
    // holds the program date there, so the lines of one chunk are read against one day).
    void setPassScope(std::function<std::shared_ptr<void>()> scope)
    {
        m_passScope = std::move(scope);
    }
    // Bytes from the exchange are Windows-1254 unless a site says otherwise; the decoder
    // gets one chunk at a time, so it must be a one-byte code page.
    void setDecoder(Decoder decoder) { m_decode = std::move(decoder); }

    // "Genel" / "Satır Sonu": "CR", "LF", "CRLF" or a character code. An invalid value
    // fails and keeps the line end as it was.
    Status loadLineEnd();
    // The port settings' load reads the same parameter and may hand its choice over.
    void setLineEnd(const LineEndChoice &choice) { m_lineEnd = choice; }
    const QByteArray &LineEnd() const { return m_lineEnd.lineEnd; }
    // The character whose arrival the serial port reports as an event of its own.
    int eventCharacter() const { return static_cast<unsigned char>(m_lineEnd.eventChar); }

    // Read once at start; until then the defaults hold.
    void loadStartupValues();
    const QString &wakeUpCode() const { return m_wakeUpCode; }
    const QString &brand() const { return m_brand; }
    const QStringList &cancelTexts() const { return m_cancelTexts; }

    // Both source switches are "0": the serial port is the source of call lines.
    bool readsPort();

    // Run by the serial port with what it read (empty after a failed read).
    void ComPortRxFlag(const QByteArray &chunk);
    // Run by the other sources after putting their lines into the display, by the tool
    // bar and by the main window's actions.
    void ComPortRxFlag();

    bool running() const { return m_running; }

private:
    struct PassOptions
    {
        bool multiLine = false;
        bool klassisG = false;
    };

    void run(const QByteArray *chunk);
    PassOptions readPassOptions();
    bool takeChunk(const QByteArray &chunk, const PassOptions &options);
    // Lines from `from` on that grew past the longest a call line can be: logged, marked,
    // and the last one closed.
    void cutOverlongLines(int from);
    // The rest of a cut line, once its end arrived: shown and logged, never examined.
    // `before`: the number of display lines before the latest text.
    void endCutLine(int before);
    void examineLines(const PassOptions &options);
    // False when the line's work could not be kept: it stays unexamined for a later pass.
    bool examineLine(int index, const PassOptions &options);
    bool shouldStore(const QString &currentLine, const QString &displayLine) const;
    void status(const QString &text);
    void log(const QString &line);

    ParamStore *m_params;
    UserInterface *m_ui;
    LiveDisplay *m_display;
    LineSink m_lineLog;
    LineKeeper *m_keeper = nullptr;
    Decoder m_decode;

    LineEndChoice m_lineEnd;

    QString m_wakeUpCode = QStringLiteral("W");
    QString m_brand;
    QStringList m_cancelTexts;
    bool m_writeIncoming = true;
    bool m_databaseTransfer = true;
    bool m_phoneCommands = false;

    // A message box inside the store lets further triggers in while a pass runs; they only
    // add their chunk and ask the running pass to go round once more.
    bool m_running = false;
    bool m_runAgain = false;
    // A line of this pass was kept; the keeper does the pass's lines when it ends.
    bool m_keptInPass = false;
    std::function<std::shared_ptr<void>()> m_passScope;
    bool m_brokeAgain = false;
    // A line was cut before its end arrived; the display line with its rest, once known.
    bool m_cutOpen = false;
    qint64 m_tailId = -1;
};
