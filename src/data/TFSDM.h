#pragma once

#include "data/ActionJournal.h"
#include "data/Branches.h"
#include "data/Clock.h"
#include "data/Currency.h"
#include "data/DatabaseChoice.h"
#include "data/ErrorReporter.h"
#include "data/HomeFolder.h"
#include "data/LoginState.h"
#include "data/MessageTranslator.h"
#include "data/Messages.h"
#include "data/OutsidePrograms.h"
#include "data/ParamStore.h"
#include "data/ProgramDateSource.h"
#include "data/Result.h"
#include "data/SqlExecutor.h"
#include "data/SqlText.h"
#include "data/StartupSettings.h"
#include "data/TDDSet.h"
#include "data/TVarneloDB.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include <functional>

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
    // Asks the person for a database when a connect finds no usable choice (a lost file, an
    // emptied Database.ini) without a command line; true when one was confirmed. Unset, such
    // a connect fails.
    void setChoiceDialog(std::function<bool()> dialog) { m_choiceDialog = std::move(dialog); }
    // A database chosen while the program runs brings its own permission switch and status
    // line; who may work on it is the login's to decide.
    void databaseChosenAgain();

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
    // The shared currency datasets: every currency, the rates of tDoviz's current one, and
    // rate entry.
    TDDSet &tDoviz() { return m_tDoviz; }
    TDDSet &tDovizD() { return m_tDovizD; }
    TDDSet &tKurGir() { return m_tKurGir; }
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

    // Who is logged in, held here once. Screens read it; a change goes through setLogin,
    // which keeps the translator and the SQL trace in step and signals loginChanged once.
    const LoginState &login() const { return m_login; }
    void setLogin(const LoginState &state);
    int userLevel() const { return m_login.level; }

    // The workstation and the values read at start-up, held here once. A screen that changes
    // one for the session hands the whole set to setStartup, which signals startupChanged.
    const StartupSettings &startup() const { return m_startup; }
    void setStartup(const StartupSettings &values);

    // Panel 1 of the main window: date, user, level, database, branch, currency, language.
    // The date is the one of the latest ProgramDate call.
    QString statusLine();
    void showStatusLine();

signals:
    // Sent once for each change, after the new state is in place.
    void loginChanged(const LoginState &state);
    void startupChanged(const StartupSettings &values);

private:
    void readStartupParameters(StartupSettings &values);
    void readLateParameters(StartupSettings &values);
    bool readSecuritySwitch();
    void applyLogin();

    HomeFolder m_home;
    UserInterface *m_ui;
    QStringList m_databaseArgs;
    TVarneloDB m_db;
    ParamStore m_params;
    DatabaseChoice m_choice;
    std::function<bool()> m_choiceDialog;
    bool m_choosing = false; // the dialog's own checks connect too
    LoginState m_login;
    StartupSettings m_startup;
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
    TDDSet m_tDoviz;
    TDDSet m_tDovizD;
    TDDSet m_tKurGir;
    OutsidePrograms m_outside;
};
