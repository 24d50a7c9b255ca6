#pragma once

#include "data/ScriptedUserInterface.h"
#include "data/TFSDM.h"
#include "support/SessionState.h"
#include "support/TestDatabase.h"

#include <memory>

// A database of either engine with the system data module started on it and the user ALI
// at work: where the screen and workbench tests begin.
class StartedProgramTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (HasFatalFailure())
            return;
        sdm = std::make_unique<TFSDM>(t->home(), &ui, t->programArgs());
        const Status started = sdm->start();
        ASSERT_TRUE(started) << started.error().toStdString();
        changeLogin(*sdm, [&](LoginState &s) { s.userCode = "ALI"; });
    }

    // Two rooms and the front desk, whose extensions the workbench tests query.
    void addExtensions()
    {
        for (const char *row :
             {"'101','Oda 101',1.5", "'102','Oda 102',2", "'2000','Resepsiyon',1"})
            t->exec(QString("INSERT INTO ICHAT (KODU,KULLANICI,CARPAN) VALUES (%1)").arg(row));
    }

    ScriptedUserInterface ui;
    std::unique_ptr<TFSDM> sdm;
};
