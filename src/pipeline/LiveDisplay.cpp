#include "pipeline/LiveDisplay.h"

LiveDisplay::LiveDisplay(QObject *parent)
    : QObject(parent)
{
}

void LiveDisplay::append(const QString &line)
{
    m_lines.append(line);
    emit lineAppended(line);
}
