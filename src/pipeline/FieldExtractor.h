#pragma once

#include "pipeline/ParsedCall.h"

#include <QString>

class LiveDisplay;
class ParamStore;

// Cuts the fields of a call line by the column definitions of "SANTRAL ALANLAR", chooses
// the line's layout and its trunk, and echoes the definitions with rulers. Cutting reads no
// setting: the definitions come in as a `FieldColumns` value, read once per chunk.
class FieldExtractor
{
public:
    // The display is where the definitions are echoed; without one nothing is.
    FieldExtractor(ParamStore *params, LiveDisplay *display);

    // The column-mode switch and the special extensions are read once, when the program
    // starts; until then they keep their defaults (on, "-").
    void loadStartupValues();
    bool columnMode() const { return m_columnMode; }
    const QString &specialExtensions() const { return m_specialExtensions; }

    // The definitions as they stand now, with the start-up switches; an edited definition
    // applies from the next chunk on.
    FieldColumns readColumns();

    // The named field of a line; empty when undefined or the line is too short.
    static QString cut(const QString &line, FieldColumns::Range range);
    // The named field, its definition read now.
    QString ExtractField(const QString &line, const QString &name);

    static CallLayout chooseLayout(const QString &line, const FieldColumns &columns);
    static FieldSet fieldNames(CallLayout layout, bool columnMode);
    static FieldSet extractFields(const QString &line, CallLayout layout,
                                  const FieldColumns &columns);
    static QString netPhoneTrunk(const QString &line, CallLayout layout,
                                 const FieldColumns &columns);
    // All of the above for one line.
    static ParsedCall parse(const QString &line, const FieldColumns &columns);

    void EchoFieldDefinitions(int digitRows);

private:
    int columnNumber(const QString &key);

    ParamStore *m_params;
    LiveDisplay *m_display;
    bool m_columnMode = true;
    QString m_specialExtensions = QStringLiteral("-");
};
