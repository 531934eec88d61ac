#pragma once

#include "app/program.h"
#include "support/message_recorder.h"
#include "support/test_database.h"

#include <memory>

// The whole program started against a fresh test database, with message boxes
// recorded and the program's end observed instead of carried out.
class TestProgram
{
public:
    explicit TestProgram(core::BuildStamp stamp = {20260101, 3600});
    ~TestProgram();

    TestDatabase db;
    MessageRecorder messages;
    std::unique_ptr<Program> program;
    int terminations = 0;

    // Types the code into the login window and presses "Вход"; while the daily
    // sheet is shown, `inSession` runs and then the sheet is closed. True when
    // the sheet was shown.
    bool login(const QString &code, std::function<void()> inSession = {});

    // The state a login with `code` and the sheet's activation leave, without
    // showing the sheet (so handlers can be called directly).
    void activateSheet(const QString &code = QStringLiteral("3857"));
};
