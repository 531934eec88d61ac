#pragma once

class TestDatabase;

// The month rebuilds done one day at a time, statement by statement, as the
// timesheet windows first did them (only with bound values): delete the month's
// rows of the kind, then for each day of the month read the day's sums and, per
// sum, count the row and update its day or insert the row. Autocommit, no
// transaction. The set-based rebuilds are checked cell for cell against these.
void perDayShiftRebuild(TestDatabase &db, int year, int month);
void perDayHourWorkRebuild(TestDatabase &db, int year, int month);
