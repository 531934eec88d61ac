#pragma once

#include "support/test_database.h"

// Makes every `event` ("insert", "delete", "insert or update", ...) on `table`
// fail on the server from now on, so a test can break an action in the middle.
// The trigger is named refuse_ and the event with underscores for spaces.
inline void refuseOnServer(TestDatabase &db, const QString &event, const QString &table)
{
    db.exec(
        QStringLiteral("create or replace function test_refuse() returns trigger "
                       "language plpgsql as $$ begin raise exception 'refused by test'; "
                       "end $$"));
    db.exec(QStringLiteral("create trigger refuse_%1 before %2 on %3 for each row "
                           "execute function test_refuse()")
                .arg(QString(event).replace(QLatin1Char(' '), QLatin1Char('_')), event, table));
}
