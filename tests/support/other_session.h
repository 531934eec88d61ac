#pragma once

#include <QSqlDatabase>
#include <QString>

class TestDatabase;

// A second session on the test's database, as another workstation's client
// has one.
class OtherSession
{
public:
    explicit OtherSession(TestDatabase &db);
    ~OtherSession();
    OtherSession(const OtherSession &) = delete;
    OtherSession &operator=(const OtherSession &) = delete;

    QSqlDatabase db() const;
    // The client is killed: the server ends the session, with its session
    // locks, before this returns.
    void kill();

private:
    TestDatabase *m_test;
    QString m_name;
    int m_pid = 0;
};
