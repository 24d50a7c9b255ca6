#pragma once

#include "pipeline/FieldSet.h"

#include <QString>

class LiveDisplay;
class ParamStore;

// Cuts the fields of a call line by the column definitions of "SANTRAL ALANLAR", chooses
// the line's layout and its trunk, and echoes the definitions with rulers.
class FieldExtractor
{
public:
    FieldExtractor(ParamStore *params, LiveDisplay *display);

    // The column-mode switch and the special extensions are read once, when the program
    // starts; until then they keep their defaults (on, "-").
    void loadStartupValues();
    bool columnMode() const { return m_columnMode; }
    const QString &specialExtensions() const { return m_specialExtensions; }

    const QString &CurrentLine() const { return m_currentLine; }
    void setCurrentLine(const QString &line) { m_currentLine = line; }

    // The named field of `CurrentLine`; empty when undefined or the line is too short.
    QString ExtractField(const QString &name);

    // Appends three lines to the display when the second layout is chosen.
    CallLayout chooseLayout();
    FieldSet fieldNames(CallLayout layout) const;
    FieldSet extractFields(CallLayout layout);

    const QString &computeNetPhoneTrunk(CallLayout layout);
    const QString &NetPhoneTrunk() const { return m_netPhoneTrunk; }

    void EchoFieldDefinitions(int digitRows);

private:
    int columnNumber(const QString &key);
    bool isSpecialExtension(const QString &extension) const;

    ParamStore *m_params;
    LiveDisplay *m_display;
    bool m_columnMode = true;
    QString m_specialExtensions = QStringLiteral("-");
    QString m_currentLine;
    QString m_netPhoneTrunk;
};
