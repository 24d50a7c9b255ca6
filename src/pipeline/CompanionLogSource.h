#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class HomeFolder;
class LinePass;
class LiveDisplay;
class ParamStore;
class UserInterface;

// The companion program's log (section "Karel"): every period the log is taken over under
// the temp name, its lines go into the live display and the line pass examines them.
class CompanionLogSource : public QObject
{
    Q_OBJECT

public:
    CompanionLogSource(ParamStore &params, UserInterface &ui, const HomeFolder &home,
                       LiveDisplay &display, LinePass &pass, QObject *parent = nullptr);

    // The start message into the display, then the timer with the configured period.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    int periodSeconds() const { return m_timer.interval() / 1000; }

    // One timer tick: delete the temp file, rename the log to it, load it, run the pass.
    // Returns how many lines went into the display.
    int tick();

    // The two files, each resolved inside the home folder, as the next tick will use them.
    QString logPath();
    QString tempPath();

    QString stateText() const;
    bool stateGreen() const { return isRunning(); }

signals:
    void stateChanged();

private:
    QStringList takeTempTail(const QString &temp);
    QStringList loadTemp(const QString &temp);
    void status(const QString &text);

    ParamStore &m_params;
    UserInterface &m_ui;
    const HomeFolder &m_home;
    LiveDisplay &m_display;
    LinePass &m_pass;
    QTimer m_timer;
    // Bytes at the start of the temp file already put into the display, -1 when the temp
    // file is not one this source loaded. On Linux the companion program may still write
    // into a log that has been renamed, so what lies beyond is read before the delete.
    qint64 m_tempTaken = -1;
};
