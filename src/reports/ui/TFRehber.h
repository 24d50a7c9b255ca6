#pragma once

#include "data/TDDSet.h"
#include "forms/ui/TFStdDao.h"

class QFormLayout;

// "Rehber": the phone book, whose names the calls list shows beside dialled numbers.
class TFRehber : public TFStdDao
{
    Q_OBJECT
public:
    explicit TFRehber(TFSDM &sdm, QWidget *parent = nullptr);

    TDDSet &tRehber() { return m_book; }

private:
    // A field whose usual values are offered in a drop-down list.
    void addChoiceField(const QString &field, const QString &caption, const QStringList &choices);
    // A field of one of the address groups.
    void addGroupField(QFormLayout *form, const QString &field, const QString &caption);

    TDDSet m_book;
};
