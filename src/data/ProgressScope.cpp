#include "data/ProgressScope.h"

#include "data/UserInterface.h"

namespace {
constexpr qint64 kTellEveryMs = 100;
} // namespace

ProgressScope::ProgressScope(UserInterface *ui, const QString &caption, qint64 total,
                             bool cancellable)
    : m_ui(ui)
{
    if (m_ui)
        m_ui->beginProgress(caption, total, cancellable);
}

ProgressScope::~ProgressScope()
{
    if (m_ui)
        m_ui->endProgress();
}

bool ProgressScope::step()
{
    ++m_done;
    if (m_cancelled)
        return false;
    // The first step is told at once, so a cancel pressed early is seen early.
    if (m_ui && (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kTellEveryMs)) {
        m_sinceShown.restart();
        m_cancelled = !m_ui->progress(m_done);
    }
    return !m_cancelled;
}
