#include "data/TFSDM.h"

#include "data/DateHelpers.h"
#include "data/Schema.h"
#include "data/SchemaUpgrade.h"
#include "data/UserInterface.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSysInfo>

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
      m_errors(m_params, m_messages, m_home, m_clock, [this] { return userCode; }),
      m_sqlText(m_db),
      m_journal(m_home, m_clock),
      m_sql(m_db, m_params, m_messages, m_errors),
      m_programDate(m_sql, m_sqlText, m_messages, m_errors, m_clock,
                    [this] { return m_choice.followNightAudit; }),
      m_branches(m_sql, m_db, m_messages, [this] { return allowedBranches; }),
      m_currency(m_sql, m_params, m_programDate),
      m_outside(m_messages)
{
    m_messages.setTranslator([this](const QString &text) { return m_translator.Translate(text); });
    m_params.setErrorLog([this](const QString &text) { m_errors.WriteErrorLog(text); });
    // Each connect re-reads the choice, so an edited Database.ini applies at the next one.
    m_db.setBeforeConnect([this] {
        m_choice = ChooseDatabase(m_databaseArgs, m_params, m_home);
        if (m_choice.chosen) {
            m_sql.releaseQueries(); // they belong to the connection about to be replaced
            m_db.BuildConnectionString(m_choice.settings);
        }
        return m_choice.chosen;
    });
}

void TFSDM::setReportMode(bool on)
{
    m_reportMode = on;
    if (on)
        m_sql.setStatementJournal([this](const QString &statement) {
            m_journal.JournalStatement(m_programDate.ProgramDate(), userCode, statement);
        });
    else
        m_sql.setStatementJournal({});
}

TFSDM::~TFSDM()
{
    m_sql.releaseQueries();
    m_db.close();
}

void TFSDM::setUserLevel(int level)
{
    m_userLevel = level;
    if (level > 5 && m_ui)
        m_db.setTrace([this](const QString &text) { m_ui->statusMessage(0, text); });
    else
        m_db.setTrace({});
}

Status TFSDM::start()
{
    standardListSize = 1000;
    m_userLevel = 0;
    userGroup.clear();

    m_choice = ChooseDatabase(m_databaseArgs, m_params, m_home);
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
    stationName = qEnvironmentVariable("SANTRAL_STATION", QSysInfo::machineHostName()).left(50);
    m_params.setStationName(stationName);
    osUserName = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    hostName = QSysInfo::machineHostName();
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
            hostAddress = a.toString();
            break;
        }
    }

    readStartupParameters();
    m_programDate.ProgramDate();
    const Currency::HomeCurrency currencies = m_currency.SetUpHomeCurrency();
    homeCurrency = currencies.home;
    mainCurrency = currencies.main;
    userLanguage = QStringLiteral("TURKISH");
    m_home.ensureFolder(QStringLiteral("RPR"));
    m_home.ensureFolder(QStringLiteral("TSR"));
    readLateParameters();
    if (m_db.dialect().isServer())
        SchemaUpgrade(m_db, m_params, m_ui).run();
    showStatusLine();
    return {};
}

void TFSDM::readStartupParameters()
{
    m_params.setCacheEnabled(true);
    excelBackgroundColours =
        m_params.ReadFlag("Excel", "Excelde Background Renkleri Kullan", "1");
    bool ok = false;
    listOutputKind = m_params
                         .ReadStationParam("Printer",
                                           "Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel "
                                           "3:Dosya 5:XML 9:Yazici)",
                                           "0")
                         .toInt(&ok);
    if (!ok)
        listOutputKind = 0;
    const bool byUser =
        m_params.ReadFlag("Menu", "Kullanıcı Tanımlı Raporlar Network User Name Gore", "0");
    const QString menuFolder = m_home.ensureFolder(QStringLiteral("MNU"));
    userMenuFile = menuFolder + QLatin1Char('/') + (byUser ? osUserName : stationName)
                   + QStringLiteral(".MNU");
}

void TFSDM::readLateParameters()
{
    reportTitle2 = m_params.ReadDatabaseIni("Rapor Tasarim", "Raporda Standart Unvan2", "");
    showFilterSql = m_params.ReadFlag("Rapor Tasarım",
                                      "Raporlarken SQL i Filitreleri ile Birlikte Göster", "0");
    refusalText = m_params.ReadParam("Sistem", "Ozel Yetkiniz Yok Mesajı", "");
    securityOn = m_params.ReadFlag("Yetkilendirme", "Güvenlik Sistemi Devrede", "0");
    m_params.setCacheEnabled(m_params.ReadFlag("Sistem", "Parametreleri Hafızada Tut", "1"));
    standardListSize = m_params.ReadInt("DataSet", "Listelerde Std Kayit Sayisi", 1000);
    recordFormNames = m_params.ReadFlag("Sistem", "Form Adı Kaydet Modu", "0");
    textOutputLocked = m_params.ReadFlag("Rapor Tasarim", "Ekran Ciktisina Mudahale Edilemesin",
                                         "1");
    mdiDefault = m_params.ReadFlag("Sistem", "MDI Sistem Std Olarak Aktif", "1");
}

QString TFSDM::statusLine() const
{
    QString text = DateHelpers::dateText(m_programDate.lastDate()) + QStringLiteral(" : ")
                   + userCode + QStringLiteral(" (") + QString::number(m_userLevel)
                   + QStringLiteral(") Logged In ") + m_db.databaseLabel();
    if (branchCode.isEmpty())
        text += QStringLiteral(" Tüm Şubeler ");
    else
        text += QStringLiteral(" Şube : ") + branchCode;
    if (!allowedBranches.isEmpty())
        text += QStringLiteral(" Şubeler : ") + allowedBranches.join(QLatin1Char(','));
    text += QLatin1Char(' ') + mainCurrency + QLatin1Char(' ') + userLanguage;
    return text;
}

void TFSDM::showStatusLine()
{
    if (m_ui)
        m_ui->statusMessage(1, statusLine());
}
