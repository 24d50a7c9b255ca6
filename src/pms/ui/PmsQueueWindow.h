#pragma once

#include <QDialog>

class PmsOutbox;
class QPushButton;
class QTableWidget;
class TFSDM;

// "PMS Kuyruğu": the records that wait for the hotel system or that it refused, with
// "Tekrar Gönder" for a refused one and "İptal" for either; each is kept in the history.
class PmsQueueWindow : public QDialog
{
    Q_OBJECT
public:
    PmsQueueWindow(TFSDM &sdm, PmsOutbox &outbox, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    QPushButton *resendButton() const { return m_resend; }
    QPushButton *cancelButton() const { return m_cancel; }

    void refresh();

private:
    // The P# of the chosen row; 0 when none is chosen.
    qint64 chosen() const;
    void act(bool resend);

    TFSDM &m_sdm;
    PmsOutbox &m_outbox;
    QTableWidget *m_table;
    QPushButton *m_resend;
    QPushButton *m_cancel;
};
