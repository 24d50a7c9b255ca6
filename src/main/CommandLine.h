#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// What the program was asked to do on its command line.
struct CommandLine
{
    enum class Mode { Desktop, Headless, NewDatabase, Demo, Report, Reprice, Help, Version };

    Mode mode = Mode::Desktop;
    QString home;
    QString feed; // --headless --feed PATH, "-" for standard input
    QString reportDefinition;
    QString reportOutput;
    QString reportFormat;
    QDate repriceFrom; // --reprice FROM TO: the days whose calls are priced again
    QDate repriceTo;
    QStringList databaseArgs;
    QString error; // not empty: the command line is wrong, and this says how

    static CommandLine parse(const QStringList &arguments); // without the program name
    static QString usage();
};
