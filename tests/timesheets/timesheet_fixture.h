#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TestDatabase;

// Fixture lines, one fact each, in the form the timesheet rows are shown:
//   "record 2024-03-04 s1 w101 8"            production record: date, shift, worker, hours
//   "hours 2024-03-04 w101 k7777 n1 g501 8"  hour work: date, worker, kind, night, group (g-: none)
//   "row w101 s1 t0 n0 g- 3.2024: 4=8 5=0"   timesheet row: worker, shift, kind, night, group,
//                                            month.year, then the cells that are not empty
void addFixture(TestDatabase &db, const QStringList &lines);

// A deterministic pseudo-random plant from 25 Nov 2023 to 5 Mar 2024 (a year's
// end and a leap February): 12 workers (201..212) with records on shifts 1..4,
// several a day, some of 0 hours; hour work of both kinds, day and night, in
// groups 501..503, some days twice; and stale timesheet rows of both kinds in
// every month.
void addGeneratedPlant(TestDatabase &db);

// Every timesheet row in the "row" form above (without the word "row"), sorted.
QStringList timesheetLines(TestDatabase &db);

// A connection of the client's own kind to the test database, for the code under
// test (the test database's own connection stays for fixtures and checks).
class ClientConnection
{
public:
    explicit ClientConnection(const TestDatabase &db);
    ~ClientConnection();
    ClientConnection(const ClientConnection &) = delete;
    ClientConnection &operator=(const ClientConnection &) = delete;

    QSqlDatabase db() const;

private:
    QString m_name;
};
