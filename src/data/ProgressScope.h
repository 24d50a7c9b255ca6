#pragma once

#include <QElapsedTimer>
#include <QString>

class UserInterface;

// One piece of long work shown as a progress for as long as the scope lives. The work says
// "one more step"; the person is told a few times a second, not at every step, so a report
// over a million rows does not spend its time drawing.
class ProgressScope
{
public:
    ProgressScope(UserInterface *ui, const QString &caption, qint64 total, bool cancellable);
    ~ProgressScope();
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    // One more step done; false once the person has cancelled.
    bool step();
    bool cancelled() const { return m_cancelled; }
    qint64 done() const { return m_done; }

private:
    UserInterface *m_ui;
    QElapsedTimer m_sinceShown;
    qint64 m_done = 0;
    bool m_cancelled = false;
};
