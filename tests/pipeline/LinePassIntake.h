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

// One pass over a fresh database, recording what reached the line log, the telephone
// commands and the store.
struct Intake
{
    Intake()
    {
        EXPECT_TRUE(t.ok()) << t.error().toStdString();
        pass.setLineLog([this](const QString &line) { logged.append(line); });
        pass.setPhoneCommandHandler([this](const QString &line) { commands.append(line); });
        pass.setStoreCall([this](const QString &line) {
            stored.append(line);
            currentAtStore.append(fields.CurrentLine());
            return onStore ? onStore(line) : Status();
        });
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
    LinePass pass{&params, &t.ui(), &display, &fields};
    QStringList logged;
    QStringList commands;
    QStringList stored;
    QStringList currentAtStore;
    std::function<Status(const QString &)> onStore;
};

} // namespace LinePassTesting
