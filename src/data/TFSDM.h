#pragma once

#include "data/ActionJournal.h"
#include "data/Branches.h"
#include "data/Clock.h"
#include "data/Currency.h"
#include "data/DatabaseChoice.h"
#include "data/ErrorReporter.h"
#include "data/HomeFolder.h"
#include "data/MessageTranslator.h"
#include "data/Messages.h"
#include "data/OutsidePrograms.h"
#include "data/ParamStore.h"
#include "data/ProgramDateSource.h"
#include "data/Result.h"
#include "data/SqlExecutor.h"
#include "data/SqlText.h"
#include "data/TVarneloDB.h"

#include <QDate>
#include <QObject>
#include <QStringList>

class UserInterface;

// The system data module: owns the main connection, the parameter store and the values
// read at start-up that the rest of the program consults.
class TFSDM : public QObject
{
    Q_OBJECT
public:
    TFSDM(const HomeFolder &home, UserInterface *ui, QStringList databaseArgs,
          QObject *parent = nullptr);
    ~TFSDM() override;

    // The start-up sequence. Fails, with what is missing and how to fix it, when no
    // database is chosen or it cannot be opened.
    Status start();

    TVarneloDB &DB() { return m_db; }
    ParamStore &params() { return m_params; }
    const HomeFolder &home() const { return m_home; }
    UserInterface *ui() const { return m_ui; }
    const DatabaseChoice &choice() const { return m_choice; }
    bool databaseChosen() const { return m_choice.chosen; }

    // The shared routines.
    Messages &messages() { return m_messages; }
    // The user's language for messages; set at login.
    MessageTranslator &translator() { return m_translator; }
    ErrorReporter &errors() { return m_errors; }
    const SqlText &sqlText() const { return m_sqlText; }
    ActionJournal &journal() { return m_journal; }
    SqlExecutor &sql() { return m_sql; }
    ProgramDateSource &programDates() { return m_programDate; }
    Branches &branches() { return m_branches; }
    Currency &currency() { return m_currency; }
    OutsidePrograms &outside() { return m_outside; }

    // Everything that stamps a date or time reads this clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    const Clock &clock() const { return m_clock; }
    // The business day, read afresh (see ProgramDateSource).
    QDate ProgramDate() { return m_programDate.ProgramDate(); }
    void ReportError(const QString &text) { m_errors.ReportError(text); }
    // While a saved report runs, the commands it executes are journalled.
    void setReportMode(bool on);
    bool reportMode() const { return m_reportMode; }

    // Login state that the status line and the SQL trace read.
    int userLevel() const { return m_userLevel; }
    void setUserLevel(int level);
    QString userCode;
    QString userGroup;
    QString userLanguage = QStringLiteral("TURKISH");
    QString branchCode;       // empty: every branch
    QStringList allowedBranches;

    // Workstation identity.
    QString stationName;
    QString osUserName;
    QString hostName;
    QString hostAddress;

    // Start-up values.
    int standardListSize = 1000;
    bool excelBackgroundColours = true;
    int listOutputKind = 0;
    QString userMenuFile;
    QString homeCurrency = QStringLiteral("TL");
    QString mainCurrency = QStringLiteral("TL");
    QString reportTitle2;
    bool showFilterSql = false;
    QString refusalText;
    bool securityOn = false;
    bool recordFormNames = false;
    bool textOutputLocked = true;
    bool mdiDefault = true;

    // Panel 1 of the main window: date, user, level, database, branch, currency, language.
    // The date is the one of the latest ProgramDate call.
    QString statusLine() const;
    void showStatusLine();

private:
    void readStartupParameters();
    void readLateParameters();

    HomeFolder m_home;
    UserInterface *m_ui;
    QStringList m_databaseArgs;
    TVarneloDB m_db;
    ParamStore m_params;
    DatabaseChoice m_choice;
    int m_userLevel = 0;
    bool m_reportMode = false;

    Clock m_clock = systemClock();
    Messages m_messages;
    MessageTranslator m_translator;
    ErrorReporter m_errors;
    SqlText m_sqlText;
    ActionJournal m_journal;
    SqlExecutor m_sql;
    ProgramDateSource m_programDate;
    Branches m_branches;
    Currency m_currency;
    OutsidePrograms m_outside;
};
