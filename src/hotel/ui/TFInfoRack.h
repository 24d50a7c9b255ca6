#pragma once

#include "data/TDDSet.h"
#include "forms/ui/TFStdDao.h"

// The guest-name list: the hotel's stays, found by any part of any of the five guest
// names typed into the search box.
class TFInfoRack : public TFStdDao
{
    Q_OBJECT
public:
    explicit TFInfoRack(TFSDM &sdm, QWidget *parent = nullptr);
    TDDSet &tCIn2() { return m_stays; }

    // Lists the stays whose any name holds the text; an empty text lists every stay.
    Status findName(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void FormClose() override;

private:
    TDDSet m_stays;
};
