/*
 * Table-driven checks of two ServerDatabases helpers. The first decides whether a company code is
 * plain enough to go into the setup script. The second cuts a script into batches at GO lines and
 * replaces every OTELADI with the given code.
 */
#include "data/ServerDatabases.h"

#include <gtest/gtest.h>

namespace {

// In the cases shown, only ASCII letters, digits and underscores pass. An empty code, a space, a
// semicolon, a quote, a hyphen, a letter outside ASCII and a line break all fail.
TEST(ServerDatabasesTest, OnlyAPlainCompanyCodeReachesTheScript)
{
    const struct
    {
        const char *code;
        bool plain;
    } cases[] = {
        {"OTEL1", true},       {"yeni_otel", true},     {"", false},
        {"A B", false},        {"X;DROP", false},       {"a'b", false},
        {"otel-2", false},     {"ÇAMLIK", false},       {"x\ny", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerDatabases::isPlainCompanyCode(QString::fromUtf8(c.code)), c.plain)
            << c.code;
}

// CRLF endings come out as LF inside a batch, and each batch loses its trailing line break.
// Consecutive GO lines add no empty batch.
TEST(ServerDatabasesTest, ScriptIsCutIntoBatchesAtGoLines)
{
    const struct
    {
        const char *script;
        QStringList batches;
    } cases[] = {
        {"CREATE DATABASE OTELADI\nGO\nCREATE TABLE T (A INT)\nGO\n",
         {"CREATE DATABASE X1", "CREATE TABLE T (A INT)"}},
        {"A OTELADI OTELADI\r\nB\r\nGO\r\n", {"A X1 X1\nB"}},
        {"A\nGO\nLEFT OVER\n", {"A"}}, // lines after the last GO are not run
        {"GO\nGO\n", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ServerDatabases::scriptBatches(QString::fromUtf8(c.script), "X1"), c.batches)
            << c.script;
}

} // namespace
