// Runs the real qmr binary and collects what it said.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

struct QmrRun {
    int status = -1;  // exit status; -1 when it did not finish normally
    QByteArray out, err;
};

// Waits for a started process and collects what it printed; status -1 when it did not end
// normally within a minute.
inline QmrRun Finished(QProcess& process)
{
    QmrRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

inline QmrRun Qmr(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QMR_EXECUTABLE), arguments);
    return Finished(process);
}
