#pragma once

#include "data/ParamStore.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/LinePass.h"
#include "pipeline/LiveDisplay.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.left(200).toStdString() << (text.size() > 200 ? "...\"" : "\"");
}

namespace LinePassTesting {

// Call lines of 28 columns; what the exchange prints is irrelevant to the pass.
inline const QByteArray kCall1 = "101 05321234567 00:01:23 003";
inline const QByteArray kCall2 = "102 02122223344 00:10:00 012";
inline const QByteArray kCall3 = "103 00442071234 00:02:05 040";

inline QString text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

inline QString marked(const QByteArray &bytes)
{
    return QStringLiteral(">>>") + text(bytes);
}

// Keeps the pass's lines and does their work when the pass asks, as the line store does,
// recording what reached the telephone commands and the store.
struct RecordingKeeper : LineKeeper
{
    struct Work
    {
        QString line;
        bool store;
        bool phoneCommand;
    };

    Status keep(const QString &line, bool store, bool phoneCommand) override
    {
        if (keepFails)
            return Status::failure(QStringLiteral("Bekleyen satırlar diske yazılamadı"));
        kept.append({line, store, phoneCommand});
        return {};
    }

    void process() override
    {
        while (!kept.isEmpty()) {
            const Work work = kept.takeFirst();
            if (work.phoneCommand)
                commands.append(work.line);
            if (!work.store)
                continue;
            stored.append(work.line);
            const Status s = onStore ? onStore(work.line) : Status();
            if (!s && ui)
                ui->statusMessage(1, s.error());
        }
    }

    UserInterface *ui = nullptr;
    bool keepFails = false;
    QList<Work> kept;
    QStringList commands;
    QStringList stored;
    std::function<Status(const QString &)> onStore;
};

// One pass over a fresh database, recording what reached the line log, the telephone
// commands and the store.
struct Intake
{
    Intake()
    {
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        pass.setLineLog([this](const QString &line) { logged.append(line); });
        keeper.ui = &t.ui();
        pass.setKeeper(&keeper);
    }

    void set(const char *section, const char *key, const QByteArray &value)
    {
        params.WriteParam(QString::fromUtf8(section), QString::fromUtf8(key),
                          QString::fromUtf8(value));
    }

    void feed(const QByteArray &chunk) { pass.ComPortRxFlag(chunk); }

    QStringList statuses()
    {
        QStringList out;
        for (const ScriptedUserInterface::Shown &s : t.ui().shown) {
            if (s.kind == "status" && s.panel == 1)
                out.append(s.text);
        }
        return out;
    }

    TestDatabase t{Dialect::Engine::Sqlite};
    ParamStore params{&t.db(), &t.ui(), &t.home()};
    LiveDisplay display;
    FieldExtractor fields{&params, &display};
    LinePass pass{&params, &t.ui(), &display};
    RecordingKeeper keeper;
    QStringList logged;
    // What the keeper did, under the names the tests read.
    QStringList &commands = keeper.commands;
    QStringList &stored = keeper.stored;
    std::function<Status(const QString &)> &onStore = keeper.onStore;
};

} // namespace LinePassTesting
