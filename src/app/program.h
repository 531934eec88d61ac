#pragma once

#include "core/build_stamp.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class Database;
}

// Owns the connection, the stores and every window: each window is created
// once, handed the stores and windows it uses, and reused for every showing.
// Created once at start-up.
class Program
{
public:
    explicit Program(core::BuildStamp stamp = core::BuildStamp::compiled());
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Opens the connection from the command-line arguments (without the
    // program name) and creates every window. False, after the message, when
    // the database cannot be reached.
    bool start(const QStringList &arguments);
    // Same, with a ready connection string (tests).
    bool startWithConnection(const QString &connectionString);
    // Whether the windows exist (the connection was opened).
    bool started() const { return m_parts != nullptr; }

    // Shows the login window, the first one a user meets.
    void showLogin();

    // The database has a newer build stamp: shows the message and ends the
    // program, at the latest 5 s later.
    void outdated();
    // Ends the program (tests replace it).
    void terminate();
    std::function<void()> onTerminate;
    bool terminated() const { return m_terminated; }

    core::BuildStamp buildStamp() const { return m_buildStamp; }
    // The one connection and the datasets the windows share; only after a start.
    db::Database &database() const;

private:
    struct Parts;

    core::BuildStamp m_buildStamp;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<Parts> m_parts; // destroyed before the connection
    bool m_terminated = false;
};
