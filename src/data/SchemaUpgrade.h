#pragma once

#include <QString>

class ParamStore;
class TVarneloDB;
class UserInterface;

// Brings an older server database up to date, each step once per database: a step is
// marked done by a "Guncelleme…" parameter row going from "0" to "1".
class SchemaUpgrade
{
public:
    SchemaUpgrade(TVarneloDB &db, ParamStore &params, UserInterface *ui);

    // The steps run at every start.
    void run();

    // Creates the table from its description when missing.
    void EnsureTable(const QString &table);
    // Adds the column from the table's description when missing.
    void EnsureColumn(const QString &table, const QString &column);
    // Adds the index from the table's description when missing, and drops the one it
    // replaces.
    void EnsureIndex(const QString &table, const QString &index);

private:
    bool exec(const QString &sql);

    TVarneloDB &m_db;
    ParamStore &m_params;
    UserInterface *m_ui;
    bool m_showErrors = false;
};
