#pragma once

#include "data/ScriptedUserInterface.h"

#include <limits>

// The scripted seam that also records every progress shown, and presses "&Vazgeç" when it
// is told about the step count cancelAtCall for the first time (never by default).
class ProgressWatcher : public ScriptedUserInterface
{
public:
    struct Begun
    {
        QString caption;
        qint64 total = 0;
        bool cancellable = false;
    };

    void beginProgress(const QString &caption, qint64 total, bool cancellable) override
    {
        begun.append({caption, total, cancellable});
    }
    bool progress(qint64 done) override
    {
        told.append(done);
        return told.size() < cancelAtCall;
    }
    void endProgress() override { ++ended; }

    qsizetype cancelAtCall = std::numeric_limits<qsizetype>::max();
    QList<Begun> begun;
    QList<qint64> told;
    int ended = 0;
};
