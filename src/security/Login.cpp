/*
 * Runs the login dialog's logic against the USER table. prepare brings the table up to date once
 * per database, records the showing and clears the state. confirm checks the code and password,
 * fills LoginState and hands each change out through the publish hook. The level is reset to 0 on
 * entry to prepare, confirm and cancel, so only a completed confirm leaves a non-zero level.
 * startAsFirstUser chains prepare, createFirstUsers and confirm when the table is empty, and
 * access is recorded as "P" when the dialog is shown and "A" after a login.
 */
#include "security/Login.h"

#include "data/Messages.h"
#include "data/ParamStore.h"
#include "data/Schema.h"
#include "data/SqlExecutor.h"
#include "data/TVarneloDB.h"


#include <memory>

namespace {

// The language a user gets when his DIL is empty, and the one for which no translation is switched
// on.
const QString kTurkish = QStringLiteral("TURKISH");

// Splits the SKODU text on commas, trims each piece and drops empty ones, so " 01, 02,,03 " gives
// 01, 02 and 03.
QStringList branchList(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

} // namespace

Login::Login(TVarneloDB &db, ParamStore &params, SqlExecutor &sql, Messages &messages, Clock clock,
    QString hostName, PasswordHasher hasher)
    : m_db(db),
      m_params(params),
      m_sql(sql),
      m_messages(messages),
      m_clock(clock),
      m_hostName(std::move(hostName)),
      m_hasher(hasher),
      m_access(db, params, sql, messages.ui(), clock)
{
}

QString Login::prepare()
{
    if (m_params.ReadParam("User Guncelleme", "User Tablosu 4Guncellendi", "0")
        != QLatin1String("1")) {
        upgradeUserTable();
        m_params.WriteParam("User Guncelleme", "User Tablosu 4Guncellendi", "1");
    }
    ShowSessionStatus();
    // Taken before the clear below, so the code edit can offer the last user again; RecordAccess
    // also still records under his code.
    const QString previous = m_state.userCode;
    RecordAccess(QStringLiteral("P"));
    m_state.userCode.clear();
    m_state.groupCode.clear();
    m_state.userName.clear();
    m_state.completed = false;
    setLevel(0);
    return previous;
}

void Login::upgradeUserTable()
{
    // Older databases lack USERID and this program's module flag; every statement here may
    // fail on a database that already has what it adds, and those failures are ignored.
    const TableDef *users = Schema::table(QStringLiteral("USER"));
    if (!users || !m_db.open())
        return;
    const Dialect &d = m_db.dialect();
    const QStringList present = d.columnNames(m_db.database(), users->name);
    // Each column the schema declares but the live table lacks is added with its dialect SQL, and
    // the name match ignores letter case.
    for (const ColumnDef &column : users->columns) {
        if (present.contains(column.name, Qt::CaseInsensitive))
            continue;
        m_sql.Command(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                          .arg(d.quoteIdentifier(users->name), d.columnSql(column, false)),
            {}, SqlExecutor::OnError::Ignore);
    }
    // Only rows whose module column is NULL get 1; rows already set keep their value.
    for (const char *flag : { "ONBURO", "PERSONEL", "MUHASEBE", "SANTRAL" })
        m_sql.Command(
            QStringLiteral("UPDATE [USER] SET %1=1 WHERE %1 IS NULL ").arg(QLatin1String(flag)), {},
            SqlExecutor::OnError::Ignore);
}

std::optional<Login::Refusal> Login::confirm(const QString &code, const QString &password)
{
    // Reset first, so a refused attempt leaves the published level at 0.
    setLevel(0);
    if (code.isEmpty())
        return Refusal { QStringLiteral("Kullanıcı Kodunu Giriniz"), Field::Code };

    const std::optional<QVariant> count = m_sql.QueryValue(
        QStringLiteral("SELECT COUNT(*) FROM [USER]"), {}, SqlExecutor::OnError::Report);
    // An empty user table gets the GENEL group and the user S, with a notice, before the lookup; a
    // failed count skips this.
    if (count && count->isValid() && count->toLongLong() == 0)
        createFirstUsers(true);

    std::unique_ptr<SqlCursor> row;
    // When OpenNewQuery gives no row, the code is refused as unknown and the focus goes to the
    // code edit.
    if (!m_sql.OpenNewQuery(row,
            QStringLiteral("SELECT KODU,SIFRESI,DIL,GRUBU,SKODU,GOREVI,ADI "
                           "FROM [USER] WHERE KODU=?"),
            { code }))
        return Refusal { QStringLiteral("Kullanıcı Kodunuz Bulunamadı."), Field::Code };
    const QString kodu = row->value(0).toString();
    const QString stored = row->value(1).toString();
    const QString dil = row->value(2).toString();
    const QString grubu = row->value(3).toString();
    const QString skodu = row->value(4).toString();
    const QString gorevi = row->value(5).toString();
    const QString adi = row->value(6).toString();
    row.reset();

    if (!PasswordHasher::verify(password, stored))
        return Refusal { QStringLiteral("Şifreniz Hatalı"), Field::Password };
    // A clear-text password that has just matched is replaced by its hash, so the next login takes
    // the hashed path.
    if (PasswordHasher::needsUpgrade(stored))
        m_sql.Command(QStringLiteral("UPDATE [USER] SET SIFRESI=? WHERE KODU=?"),
            { m_hasher.hash(password), kodu }, SqlExecutor::OnError::Report);

    m_state.language = kTurkish;
    m_state.userCode = kodu;
    // The database's user tag is "code (host)" only while logging is on; RecordHistory::write
    // writes nothing while the tag is empty, so with logging off no history rows are made.
    if (m_params.ReadFlag("Log", "Database LogTut Aktif", "1"))
        m_db.eUserCode = kodu + QStringLiteral(" (") + m_hostName + QLatin1Char(')');
    else
        m_db.eUserCode.clear();
    if (!dil.isEmpty())
        m_state.language = dil;
    // A user without a group is his own group. The level is the YETKISI of the group's row, and 0
    // when that row or value is missing; for S, created in GENEL, it is GENEL's 7.
    m_state.groupCode = grubu.isEmpty() ? kodu : grubu;
    const std::optional<QVariant> groupLevel
        = m_sql.QueryValue(QStringLiteral("SELECT YETKISI FROM [USER] WHERE KODU=?"),
            { m_state.groupCode }, SqlExecutor::OnError::Report);
    m_state.level = groupLevel && groupLevel->isValid() ? groupLevel->toInt() : 0;
    m_state.allowedBranches = branchList(skodu);
    m_db.eSUBEID.clear();
    m_state.role = gorevi;
    m_state.userName = adi;
    m_state.completed = true;
    m_state.databaseName = m_db.databaseLabel();
    publish();

    // With per-user language on, the state is published a second time and the menu is translated;
    // translation is on for any language other than TURKISH.
    if (m_params.ReadFlag("DIL", "Program Dili Kullanıcıya Göre Değişsin", "0")) {
        m_state.language = dil.isEmpty() ? kTurkish : dil;
        m_state.translationOn = m_state.language != kTurkish;
        publish();
        if (m_hooks.translateMenu)
            m_hooks.translateMenu(m_state);
    }
    if (m_params.ReadFlag("Mesaj", "Login Yaptığında Mesajları Kontrol Et", "0"))
        askForMessages();
    RecordAccess(QStringLiteral("A"));
    ShowSessionStatus();
    return std::nullopt;
}

bool Login::startAsFirstUser()
{
    const std::optional<QVariant> count = m_sql.QueryValue(
        QStringLiteral("SELECT COUNT(*) FROM [USER]"), {}, SqlExecutor::OnError::Report);
    if (!count || !count->isValid() || count->toLongLong() != 0)
        return false;
    prepare();
    // The main window's first-start note names the user instead of a box.
    createFirstUsers(false);
    // S is inserted without SIFRESI, so an empty password matches through verify's empty-stored
    // rule. The result is true only when confirm refuses nothing.
    return !confirm(QStringLiteral("S"), QString()).has_value();
}

void Login::createFirstUsers(bool announce)
{
    // The group's flags are a convenience; a failure there is ignored, one for the user is
    // shown, since without him nobody can log in.
    m_sql.Command(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,ONBURO,"
                                 "STOK,SANTRAL,POS,MUHASEBE,PERSONEL,RAPORLAR,SATINALMA) "
                                 "VALUES (?,?,7,1,1,1,1,1,1,1,1,1,1)"),
        { QStringLiteral("GENEL"), QStringLiteral("GENEL") }, SqlExecutor::OnError::Ignore);
    m_sql.Command(QStringLiteral("INSERT INTO [USER] (KODU,ADI,GRUBU,YETKISI,SUBEID,ONBURO,"
                                 "PERSONEL,SANTRAL) VALUES (?,?,?,7,1,1,1,1)"),
        { QStringLiteral("S"), QStringLiteral("Supervisor"), QStringLiteral("GENEL") },
        SqlExecutor::OnError::Report);
    if (announce)
        m_messages.ShowInfo(QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"));
}

void Login::askForMessages()
{
    const std::optional<QVariant> unread
        = m_sql.QueryValue(QStringLiteral("SELECT COUNT(*) FROM MESAJ WHERE ALAN=? AND OKUNDU=0"),
            { m_state.userCode }, SqlExecutor::OnError::Report);
    // A failed or unknown count counts as none, so the question is only asked for a positive
    // count, as in "3 Adet Okunmamış ...".
    const qlonglong count = unread && unread->isValid() ? unread->toLongLong() : 0;
    if (count <= 0)
        return;
    const UserInterface::Answer answer
        = m_messages.AskYesNoCancel(QString::number(count) + QLatin1Char(' ')
            + m_messages.Translate(
                QStringLiteral("Adet Okunmamış Mesajınız Var; Görmek İster misiniz ?")));
    // Only Yes opens the reader; No, Cancel or a missing hook do nothing.
    if (answer == UserInterface::Answer::Yes && m_hooks.openMessages)
        m_hooks.openMessages(m_state.userCode);
}

void Login::cancel()
{
    setLevel(0);
}

void Login::RecordAccess(const QString &status)
{
    m_access.RecordAccess(status, m_state.userCode);
}

void Login::ShowSessionStatus()
{
    if (m_hooks.showStatusLine)
        m_hooks.showStatusLine();
}

void Login::setLevel(int level)
{
    m_state.level = level;
    publish();
}

void Login::publish()
{
    if (m_hooks.publish)
        m_hooks.publish(m_state);
}
