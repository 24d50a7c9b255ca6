#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The live display `Gorusmeler`: every message of the call pipeline, one text line each,
// oldest first. Screens and the headless console follow it through lineAppended.
class LiveDisplay : public QObject
{
    Q_OBJECT

public:
    explicit LiveDisplay(QObject *parent = nullptr);

    void append(const QString &line);
    const QStringList &lines() const { return m_lines; }

signals:
    void lineAppended(const QString &line);

private:
    QStringList m_lines;
};
