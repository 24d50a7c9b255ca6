#pragma once

#include "data/Clock.h"
#include "security/AccessRecorder.h"
#include "data/LoginState.h"
#include "security/PasswordHasher.h"

#include <QString>

#include <functional>
#include <optional>

class Messages;
class ParamStore;
class SqlExecutor;
class TVarneloDB;

// The login procedure behind the login dialog: what happens when it is shown, confirmed and
// closed. The dialog only moves the focus and shows the refusals.
class Login
{
public:
    enum class Field { Code, Password };

    // A refused login: the message to show and the edit to put the focus on.
    struct Refusal
    {
        QString message;
        Field focus = Field::Code;
    };

    struct Hooks
    {
        // Hands every change of the login state to its owner (the system data module).
        std::function<void(const LoginState &)> publish;
        std::function<void()> showStatusLine;
        // The language changed: the main window's menu is translated again.
        std::function<void(const LoginState &)> translateMenu;
        // The user wants to read his unread messages.
        std::function<void(const QString &userCode)> openMessages;
    };

    Login(TVarneloDB &db, ParamStore &params, SqlExecutor &sql, Messages &messages, Clock clock,
        QString hostName, PasswordHasher hasher = PasswordHasher());

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    const LoginState &state() const { return m_state; }

    // The dialog is shown: the user table is brought up to date (once per database), the
    // showing is recorded and the login state is cleared. Returns the previous user's code
    // for the code edit.
    QString prepare();
    // "&Ok" with the code and the password as typed (upper case).
    std::optional<Refusal> confirm(const QString &code, const QString &password);
    // "&Cancel".
    void cancel();
    // The first start on a database made a moment ago: the first group and user are made
    // and S is logged in without the dialog. False, and nothing done, when it has users.
    bool startAsFirstUser();
    // Closing the dialog without a completed login ends the program.
    bool closeEndsProgram() const { return !m_state.completed; }

    // Login routines that other screens call.
    void RecordAccess(const QString &status);
    void ShowSessionStatus();

private:
    void upgradeUserTable();
    void createFirstUsers(bool announce);
    void setLevel(int level);
    void publish();
    void askForMessages();

    TVarneloDB &m_db;
    ParamStore &m_params;
    SqlExecutor &m_sql;
    Messages &m_messages;
    Clock m_clock;
    QString m_hostName;
    PasswordHasher m_hasher;
    AccessRecorder m_access;
    Hooks m_hooks;
    LoginState m_state;
};
