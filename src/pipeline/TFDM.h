#pragma once

#include "alerts/AlarmStep.h"
#include "alerts/DesktopNotice.h"
#include "data/Result.h"
#include "pipeline/CallPath.h"
#include "pipeline/CallPricer.h"
#include "pipeline/CallStore.h"
#include "pipeline/FieldExtractor.h"
#include "pipeline/FolioPosting.h"
#include "pipeline/LinePass.h"
#include "pipeline/LineStore.h"
#include "pipeline/LiveDisplay.h"
#include "pipeline/PhoneCommands.h"
#include "pms/PmsSettings.h"

#include <QObject>

#include <memory>

class PmsLink;
class TFSDM;

// The call data module: the road of one call from a chunk of the exchange's bytes to a
// priced, stored and posted SANTRAL row, shared by the main window and the capture service.
class TFDM : public QObject
{
    Q_OBJECT
public:
    explicit TFDM(TFSDM &sdm, QObject *parent = nullptr);
    ~TFDM() override;

    // The values the main window reads when it is shown, then the definitions echoed into
    // the display and the rulers into the day's line log; then the lines an earlier run
    // left waiting are stored. Without the spool no line is examined (capturing() is false):
    // the sources should not read what could not be kept.
    Status start();
    bool capturing() const { return m_capturing; }

    LiveDisplay &display() { return m_display; }
    FieldExtractor &fields() { return m_fields; }
    CallPricer &pricer() { return m_pricer; }
    LinePass &linePass() { return m_linePass; }
    CallStore &store() { return m_store; }
    CallPath &path() { return m_path; }
    PhoneCommands &commands() { return m_commands; }
    FolioPosting &folio() { return m_folio; }
    LineStore &lineStore() { return m_lineStore; }
    AlarmStep &alarms() { return m_alarms; }

    // The hotel system link; null unless "PMS" / "Bağlantı Aktif" is on.
    PmsLink *pms() { return m_pms.get(); }
    const PmsSettings &pmsSettings() const { return m_pmsSettings; }
    // What waits, for the port label: calls for the database, records for the hotel system.
    QString waitingText() const;

    // `LogLine`: the line into the day's line log, Actions/<program date>.SNT.
    void LogLine(const QString &line);
    QString lineLogName();

private:
    void readUnusedStartupValues();
    // Before any line is done: with the link on, postings go to its queue.
    void startPms();

    TFSDM &m_sdm;
    LiveDisplay m_display;
    FieldExtractor m_fields;
    CallPricer m_pricer;
    LinePass m_linePass;
    CallStore m_store;
    PhoneCommands m_commands;
    FolioPosting m_folio;
    CallPath m_path;
    LineStore m_lineStore;
    AlarmStep m_alarms;
    DesktopNotice m_notice;
    bool m_capturing = false;
    PmsSettings m_pmsSettings;
    std::unique_ptr<PmsLink> m_pms;
};
