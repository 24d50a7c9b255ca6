/*
 * Builds the program's central services around one database connection and wires them together:
 * parameters, messages and translation, the error log, SQL execution, the program date, branches,
 * currency and three currency datasets. Several services get lambdas that read m_login or m_choice
 * when they are called, so they follow later login and database changes without being rebuilt.
 * start() must run before the rest is used: it resets the login, chooses and opens the database,
 * creates missing tables, gathers workstation details, reads parameters, sets up the home currency
 * and publishes the startup settings. setLogin and setStartup emit their signals only when the
 * value really changes.
 */
#include "data/TFSDM.h"

#include "data/DateHelpers.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/UserInterface.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

// The lambdas passed here capture this and read the login and database choice each time they run,
// not as they are now.
TFSDM::TFSDM(const HomeFolder &home, UserInterface *ui, QStringList databaseArgs,
             QObject *parent)
    : QObject(parent),
      m_home(home),
      m_ui(ui),
      m_databaseArgs(std::move(databaseArgs)),
      m_db(QStringLiteral("DB")),
      m_params(&m_db, ui, &m_home),
      m_messages(ui),
      m_translator(m_db, ui),
      m_errors(m_params, m_messages, m_home, m_clock, [this] { return m_login.userCode; }),
      m_sqlText(m_db),
      m_journal(m_home, m_clock),
      m_sql(m_db, m_params, m_messages, m_errors),
      m_programDate(m_sql, m_sqlText, m_messages, m_errors, m_clock,
                    [this] { return m_choice.followNightAudit; }),
      m_branches(m_sql, m_db, m_messages, [this] { return m_login.allowedBranches; }),
      m_currency(m_sql, m_params, m_programDate),
      m_tDoviz(&m_db, ui),
      m_tDovizD(&m_db, ui),
      m_tKurGir(&m_db, ui),
      m_outside(m_messages)
{
    m_messages.setTranslator([this](const QString &text) { return m_translator.Translate(text); });
    m_currency.AttachCurrencyList(m_tDoviz);
    m_currency.AttachRates(m_tDovizD);
    m_currency.AttachRates(m_tKurGir);
    // The rates dataset is filtered by a bound KODU parameter, and BeforeOpen takes its value from
    // the currency list's current record, so each open of m_tDovizD reads the rates of whichever
    // currency m_tDoviz is on.
    m_tDovizD.eFilter = QStringLiteral("KODU=:KODU");
    m_tDovizD.events.BeforeOpen = [this](TDDSet &rates) {
        rates.setParam(QStringLiteral("KODU"), m_tDoviz.FieldByName(QStringLiteral("KODU")));
        return Status{};
    };
    m_params.setErrorLog([this](const QString &text) { m_errors.WriteErrorLog(text); });
    // Each connect re-reads the choice, so an edited Database.ini applies at the next one.
    m_db.setBeforeConnect([this] {
        // m_choosing keeps a connect made while the dialog is showing from opening a second
        // dialog. The dialog is offered only when no database was named in the arguments, and
        // after a confirmation the choice is read again.
        m_choice = ChooseDatabase(m_databaseArgs, m_params, m_home);
        if (!m_choice.chosen && m_choiceDialog && m_databaseArgs.isEmpty() && !m_choosing) {
            m_choosing = true;
            const bool confirmed = m_choiceDialog();
            m_choosing = false;
            if (confirmed)
                m_choice = ChooseDatabase(m_databaseArgs, m_params, m_home);
        }
        if (m_choice.chosen) {
            m_sql.releaseQueries(); // they belong to the connection about to be replaced
            m_db.BuildConnectionString(m_choice.settings);
        }
        // The hook reports whether a database was chosen, and the connection string is rebuilt
        // only then.
        return m_choice.chosen;
    });
}

// In report mode every statement is journalled with the program date and user code at the time it
// runs; turning the mode off removes the journal callback.
void TFSDM::setReportMode(bool on)
{
    m_reportMode = on;
    if (on)
        m_sql.setStatementJournal([this](const QString &statement) {
            m_journal.JournalStatement(m_programDate.ProgramDate(), m_login.userCode, statement);
        });
    else
        m_sql.setStatementJournal({});
}

// Queries are released before the connection they belong to is closed.
TFSDM::~TFSDM()
{
    m_sql.releaseQueries();
    m_db.close();
}

// An equal login changes nothing and emits no signal, so applyLogin does not rerun.
void TFSDM::setLogin(const LoginState &state)
{
    if (state == m_login)
        return;
    m_login = state;
    applyLogin();
    emit loginChanged(m_login);
}

void TFSDM::applyLogin()
{
    // With translation off the language is forced to TURKISH whatever the login says.
    m_translator.setLanguage(m_login.translationOn ? m_login.language
                                                   : QStringLiteral("TURKISH"));
    // Levels above 5 see every statement in the status bar.
    if (m_login.level > 5 && m_ui)
        m_db.setTrace([this](const QString &text) { m_ui->statusMessage(0, text); });
    else
        m_db.setTrace({});
}

void TFSDM::setStartup(const StartupSettings &values)
{
    if (values == m_startup)
        return;
    m_startup = values;
    emit startupChanged(m_startup);
}

Status TFSDM::start()
{
    {
        // The login is reset to level 0 with no group and Turkish before anything else runs, so
        // translation and tracing start from a known state.
        LoginState nobody = m_login;
        nobody.level = 0;
        nobody.groupCode.clear();
        nobody.language = QStringLiteral("TURKISH");
        setLogin(nobody);
    }
    StartupSettings values;

    m_choice = ChooseDatabase(m_databaseArgs, m_params, m_home);
    // The failure carries the chooser's own problem text.
    if (!m_choice.chosen)
        return Status::failure(m_choice.problem);
    m_db.BuildConnectionString(m_choice.settings);
    if (Status s = m_db.open(); !s)
        return s;
    // A database that lacks some of our tables gets them before anything reads them.
    {
        QSqlDatabase sql = m_db.database();
        if (Status s = Schema::create(sql, m_db.dialect()); !s)
            return s;
    }

    // Two capture services on one machine (tests, a spare line) tell themselves apart by
    // SANTRAL_STATION; otherwise the workstation is the computer.
    values.stationName
        = qEnvironmentVariable("SANTRAL_STATION", QSysInfo::machineHostName()).left(50);
    // The station name must be set here, before readStartupParameters reads station parameters.
    m_params.setStationName(values.stationName);
    // USER is used first, then LOGNAME; the name stays empty when neither is set.
    values.osUserName = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    values.hostName = QSysInfo::machineHostName();
    // Takes the first IPv4 address that is not loopback; hostAddress stays empty when there is
    // none.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
            values.hostAddress = a.toString();
            break;
        }
    }

    readStartupParameters(values);
    // The program date is read once here and the value is discarded, before the home currency is
    // set up from the currency service.
    m_programDate.ProgramDate();
    const Currency::HomeCurrency currencies = m_currency.SetUpHomeCurrency();
    values.homeCurrency = currencies.home;
    values.mainCurrency = currencies.main;
    m_home.ensureFolder(QStringLiteral("RPR"));
    m_home.ensureFolder(QStringLiteral("TSR"));
    readLateParameters(values);
    setStartup(values);
    // The schema upgrade runs only on server dialects.
    if (m_db.dialect().isServer())
        SchemaUpgrade(m_db, m_params, m_ui).run();
    showStatusLine();
    return {};
}

void TFSDM::readStartupParameters(StartupSettings &values)
{
    // Caching is on while the startup values are read; readLateParameters later sets it from the
    // stored parameter.
    m_params.setCacheEnabled(true);
    values.excelBackgroundColours =
        m_params.ReadFlag("Excel", "Excelde Background Renkleri Kullan", "1");
    bool ok = false;
    values.listOutputKind = m_params
                                .ReadStationParam("Printer",
                                                  "Listeden Çıktı Türü (0:EkranI 1:EkranII "
                                                  "2:Excel 3:Dosya 5:XML 9:Yazici)",
                                                  "0")
                                .toInt(&ok);
    // A value that is not a whole number falls back to 0.
    if (!ok)
        values.listOutputKind = 0;
    const bool byUser =
        m_params.ReadFlag("Menu", "Kullanıcı Tanımlı Raporlar Network User Name Gore", "0");
    const QString menuFolder = m_home.ensureFolder(QStringLiteral("MNU"));
    // The file is named after the OS user or the station, e.g. station KASA1 gives <menu
    // folder>/KASA1.MNU; the station name is at most 50 characters.
    values.userMenuFile = menuFolder + QLatin1Char('/')
                          + (byUser ? values.osUserName : values.stationName)
                          + QStringLiteral(".MNU");
}

void TFSDM::readLateParameters(StartupSettings &values)
{
    values.reportTitle2 = m_params.ReadDatabaseIni("Rapor Tasarim", "Raporda Standart Unvan2", "");
    values.showFilterSql = m_params.ReadFlag(
        "Rapor Tasarım", "Raporlarken SQL i Filitreleri ile Birlikte Göster", "0");
    values.refusalText = m_params.ReadParam("Sistem", "Ozel Yetkiniz Yok Mesajı", "");
    values.securityOn = readSecuritySwitch();
    // Earlier reads were already cached; this setting applies only to reads after it.
    m_params.setCacheEnabled(m_params.ReadFlag("Sistem", "Parametreleri Hafızada Tut", "1"));
    values.standardListSize = m_params.ReadInt("DataSet", "Listelerde Std Kayit Sayisi", 1000);
    values.recordFormNames = m_params.ReadFlag("Sistem", "Form Adı Kaydet Modu", "0");
    values.textOutputLocked
        = m_params.ReadFlag("Rapor Tasarim", "Ekran Ciktisina Mudahale Edilemesin", "1");
    values.mdiDefault = m_params.ReadFlag("Sistem", "MDI Sistem Std Olarak Aktif", "1");
}

bool TFSDM::readSecuritySwitch()
{
    return m_params.ReadFlag("Yetkilendirme", "Güvenlik Sistemi Devrede", "0");
}

void TFSDM::databaseChosenAgain()
{
    // The cache is cleared so the next reads come from the newly chosen database. Only the
    // security switch is read again; the other startup values are kept.
    m_params.ClearParamCache();
    StartupSettings values = m_startup;
    values.securityOn = readSecuritySwitch();
    setStartup(values);
    showStatusLine();
}

QString TFSDM::statusLine()
{
    // The line's own words follow the user's language; the values stay as stored.
    const auto word = [this](const QString &turkish) {
        return m_translator.active() ? m_translator.Translate(turkish) : turkish;
    };
    // Example: "<date> : ADMIN (3) Logged In <label>" followed by the branch part, the allowed
    // branches, the main currency and the language.
    QString text = DateHelpers::dateText(m_programDate.lastDate()) + QStringLiteral(" : ")
                   + m_login.userCode + QStringLiteral(" (") + QString::number(m_login.level)
                   + QStringLiteral(") Logged In ") + m_db.databaseLabel();
    // An empty branch code shows the all-branches wording in place of a branch.
    if (m_login.branchCode.isEmpty())
        text += QLatin1Char(' ') + word(QStringLiteral("Tüm Şubeler")) + QLatin1Char(' ');
    else
        text += QLatin1Char(' ') + word(QStringLiteral("Şube :")) + QLatin1Char(' ') + m_login.branchCode;
    if (!m_login.allowedBranches.isEmpty())
        text += QLatin1Char(' ') + word(QStringLiteral("Şubeler :")) + QLatin1Char(' ')
            + m_login.allowedBranches.join(QLatin1Char(','));
    text += QLatin1Char(' ') + m_startup.mainCurrency + QLatin1Char(' ') + m_login.language;
    return text;
}

void TFSDM::showStatusLine()
{
    if (m_ui)
        m_ui->statusMessage(1, statusLine());
}
