#pragma once

#include "data/Dialect.h"
#include "data/HomeFolder.h"
#include "data/ScriptedUserInterface.h"
#include "data/TVarneloDB.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh database per test on either engine, in a fresh home folder. PostgreSQL runs when
// scripts/test has started its private server (SANTRAL_TEST_PG_HOST/PORT/USER); under CI a
// missing server is a failure, not a skip.
class TestDatabase
{
public:
    explicit TestDatabase(Dialect::Engine engine, bool withSchema = true);
    ~TestDatabase();

    static std::vector<Dialect::Engine> engines();
    static bool postgresConfigured();
    static ConnectionSettings postgresServer(const QString &database);

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    TVarneloDB &db() { return *m_db; }
    QSqlDatabase sql() { return m_db->database(); }
    const HomeFolder &home() const { return *m_home; }
    QString homePath() const { return m_dir.path(); }
    ScriptedUserInterface &ui() { return m_ui; }
    const ConnectionSettings &settings() const { return m_settings; }
    Dialect::Engine engine() const { return m_engine; }
    // The program's database words for this database (a file, or server words with the
    // password taken from the environment).
    QStringList programArgs() const;

    // Runs a statement in the program's SQL form; fails the test when it fails.
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {});
    // The first column of the first row, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &binds = {});

private:
    Dialect::Engine m_engine;
    QTemporaryDir m_dir;
    std::unique_ptr<HomeFolder> m_home;
    std::unique_ptr<TVarneloDB> m_db;
    ScriptedUserInterface m_ui;
    ConnectionSettings m_settings;
    QString m_pgDatabase;
    QString m_error;
};

std::string engineName(const testing::TestParamInfo<Dialect::Engine> &info);

// A test suite over both engines: class X : public EngineTest {}; ... INSTANTIATE_ENGINES(X)
class EngineTest : public testing::TestWithParam<Dialect::Engine>
{
protected:
    void SetUp() override
    {
        t = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(t->ok()) << t->error().toStdString();
    }
    std::unique_ptr<TestDatabase> t;
};

#define INSTANTIATE_ENGINES(Suite)                                                            \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, testing::ValuesIn(TestDatabase::engines()),     \
                             engineName)
