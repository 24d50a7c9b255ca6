/*
 * Runs an external program as a child process and turns its start, finish and exit code into a
 * Status. Its output is thrown away, so only the exit code and the timing decide the result.
 */
#include "alerts/CommandHook.h"

#include <QProcess>

Status CommandHook::run(const QString &program, const QStringList &arguments, int timeoutMs,
                        const QString &workingDirectory)
{
    QProcess process;
    // The hook's output is not the program's to show; its code says how it went.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setWorkingDirectory(workingDirectory);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    // The same timeout applies twice, once to starting and once to finishing, so one run can take
    // nearly twice timeoutMs in all.
    if (!process.waitForStarted(timeoutMs))
        return Status::failure(QStringLiteral("Alarm komutu başlatılamadı: %1 (%2)")
                                   .arg(program, process.errorString()));
    if (!process.waitForFinished(timeoutMs)) {
        // After the kill, a bounded wait lets the child end before the QProcess goes out of scope
        // at the return.
        process.kill();
        process.waitForFinished(1000);
        return Status::failure(
            QStringLiteral("Alarm komutu %1 ms içinde bitmedi, durduruldu: %2")
                .arg(timeoutMs)
                .arg(program));
    }
    // A crash counts as a failure even when the reported exit code is 0.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Status::failure(QStringLiteral("Alarm komutu başarısız oldu (çıkış kodu %1): %2")
                                   .arg(process.exitCode())
                                   .arg(program));
    return {};
}
