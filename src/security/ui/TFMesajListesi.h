#pragma once

#include "forms/ui/TFStdDev.h"

class ChoiceBox;
class QAction;

// "Mesaj Listesi": the logged-in user's messages, unread ones unless asked otherwise,
// newest first. Saving a received message marks it read; a new one is sent to one user
// or, with "Herkese Gönder", to every row of USER.
class TFMesajListesi : public TFStdDev
{
    Q_OBJECT
public:
    explicit TFMesajListesi(TFSDM &sdm, QWidget *parent = nullptr);

    QAction *showReadAction() const { return m_showRead; }
    QAction *everyoneAction() const { return m_everyone; }

    void AKaydet() override;
    void PCChange() override;
    Status RefreshList() override;

private:
    // The users' codes with their names beside, to pick the receiver from.
    void fillReceivers();

    ChoiceBox *m_receiver;
    QAction *m_showRead;
    QAction *m_everyone;
};
