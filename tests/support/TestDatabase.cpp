/*
 * Builds a throwaway database for one test on SQLite or PostgreSQL and runs statements against it
 * in the program's SQL form. The constructor picks where the data lives: an empty file in the
 * temporary folder, or a uniquely named server database made through a separate admin connection.
 * It then opens that store through TVarneloDB and can lay down the schema. Failures are kept in
 * m_error instead of thrown, so callers check ok() first. exec and scalar fail the running gtest
 * case on SQL errors but still hand back the query.
 */
#include "TestDatabase.h"

#include "data/Schema.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QUuid>

// Numbers each instance's connection name so instances alive at once get distinct Qt connection
// names; the third instance made is test_3.
static int s_counter = 0;

// Only the host decides: port and user have defaults, so a set, non-empty host is enough.
bool TestDatabase::postgresConfigured()
{
    return !qEnvironmentVariable("SANTRAL_TEST_PG_HOST").isEmpty();
}

// SQLite is always tested. PostgreSQL is added when a server is configured, and also whenever CI
// is "true" without one. In that case the constructor records an error and EngineTest's SetUp
// fails, so the engine is not quietly dropped.
std::vector<Dialect::Engine> TestDatabase::engines()
{
    std::vector<Dialect::Engine> out{Dialect::Engine::Sqlite};
    if (postgresConfigured() || qEnvironmentVariable("CI") == QLatin1String("true"))
        out.push_back(Dialect::Engine::Postgres);
    return out;
}

// An unset or non-numeric port reads as 0 and falls back to 5432, and the user defaults to
// postgres. No password is set here.
ConnectionSettings TestDatabase::postgresServer(const QString &database)
{
    ConnectionSettings s;
    s.engine = Dialect::Engine::Postgres;
    s.host = qEnvironmentVariable("SANTRAL_TEST_PG_HOST");
    s.port = qEnvironmentVariableIntValue("SANTRAL_TEST_PG_PORT");
    if (s.port == 0)
        s.port = 5432;
    s.login = qEnvironmentVariable("SANTRAL_TEST_PG_USER", QStringLiteral("postgres"));
    s.databaseName = database;
    return s;
}

// Runs one statement on the server's postgres database over a connection of its own. It returns
// the error text, or an empty string on success. DROP DATABASE cannot target the database a
// connection is on, so the test database's own connection cannot be used.
static QString adminExec(const QString &statement)
{
    // A UUID-based name keeps repeated calls from colliding in Qt's connection registry.
    const QString name = QStringLiteral("pgadmin_") + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const ConnectionSettings s = TestDatabase::postgresServer(QStringLiteral("postgres"));
        admin.setHostName(s.host);
        admin.setPort(s.port);
        admin.setUserName(s.login);
        admin.setDatabaseName(s.databaseName);
        if (!admin.open()) {
            error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            if (!q.exec(statement))
                error = q.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// m_dir is declared before m_home and m_db, so the temporary folder already exists when m_home
// takes its path.
TestDatabase::TestDatabase(Dialect::Engine engine, bool withSchema)
    : m_engine(engine),
      m_home(std::make_unique<HomeFolder>(m_dir.path())),
      m_db(std::make_unique<TVarneloDB>(QStringLiteral("test_%1").arg(++s_counter)))
{
    if (engine == Dialect::Engine::Sqlite) {
        m_settings.engine = engine;
        m_settings.filePath = m_dir.path() + QStringLiteral("/test.db");
        // Opening for writing creates the zero-length file; QFile closes it when f leaves scope.
        QFile f(m_settings.filePath);
        f.open(QIODevice::WriteOnly);
        m_settings.newFile = true; // the empty file is to become the test's database
    } else {
        if (!postgresConfigured()) {
            m_error = QStringLiteral("PostgreSQL test server not configured "
                                     "(SANTRAL_TEST_PG_HOST); run the tests through "
                                     "scripts/test");
            return;
        }
        // Process id plus a random 32-bit number keeps names apart across parallel test processes
        // and across tests within one. The name holds only letters, digits and underscores, so it
        // can be spliced unquoted into CREATE DATABASE.
        m_pgDatabase = QStringLiteral("santral_t_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(QRandomGenerator::global()->generate());
        if (const QString e = adminExec(QStringLiteral("CREATE DATABASE ") + m_pgDatabase);
            !e.isEmpty()) {
            m_error = QStringLiteral("cannot create test database: ") + e;
            // Clearing the name stops the destructor from dropping a database this instance never
            // made.
            m_pgDatabase.clear();
            return;
        }
        // From here on the settings point at the new database, not the postgres admin one.
        m_settings = postgresServer(m_pgDatabase);
    }
    m_db->BuildConnectionString(m_settings);
    // A failed open skips the schema step, leaving the reason in m_error.
    if (Status s = m_db->open(); !s) {
        m_error = s.error();
        return;
    }
    if (engine == Dialect::Engine::Sqlite) {
        // A test database need not survive a power cut; syncing every write only slows
        // the cases down.
        QSqlQuery(m_db->database()).exec(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    // Without the schema the database stays empty; Schema::create builds the tables in the
    // engine's dialect.
    if (withSchema) {
        QSqlDatabase sqlDb = m_db->database();
        if (Status s = Schema::create(sqlDb, m_db->dialect()); !s)
            m_error = s.error();
    }
}

TestDatabase::~TestDatabase()
{
    // The test's connection closes first, because PostgreSQL refuses to drop a database that still
    // has sessions.
    m_db.reset();
    if (!m_pgDatabase.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDatabase);
}

// The SQL is written in the program's portable form and translated for the engine before it runs.
QSqlQuery TestDatabase::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(m_db->database());
    const QString translated = m_db->dialect().translate(sql);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(translated); // the server cannot prepare DDL
    } else {
        // Each bound value passes through the dialect too, so it is stored in the engine's form,
        // as the program stores it.
        q.prepare(translated);
        for (const QVariant &v : binds)
            q.addBindValue(m_db->dialect().toDatabase(v));
        ok = q.exec();
    }
    // ADD_FAILURE marks the test failed but lets it go on, so the caller still gets the failed
    // query back.
    if (!ok)
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << " : "
                      << q.lastError().text().toStdString();
    return q;
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q = exec(sql, binds);
    // Only the first row is read. No row, or a failed statement, gives an invalid QVariant, whose
    // toInt() is 0.
    return q.next() ? q.value(0) : QVariant();
}

// Names each instantiated case by engine, e.g. Engines/AlarmWindowTest.X/SQLite; any engine other
// than Postgres is labelled SQLite.
std::string engineName(const testing::TestParamInfo<Dialect::Engine> &info)
{
    return info.param == Dialect::Engine::Postgres ? "PostgreSQL" : "SQLite";
}

// These are the words TFSDM receives: the file path alone for SQLite, or database, host:port,
// login and "-" for PostgreSQL, e.g. santral_t_1_2, localhost:5432, postgres, -.
QStringList TestDatabase::programArgs() const
{
    if (m_settings.engine == Dialect::Engine::Sqlite)
        return { m_settings.filePath };
    return { m_settings.databaseName,
        QStringLiteral("%1:%2").arg(m_settings.host).arg(m_settings.port), m_settings.login,
        QStringLiteral("-") };
}
