#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

namespace db {

// What the user is told when the row an editor shows was changed meanwhile at
// another workstation; the write that found it wrote nothing.
QString changedMeanwhileMessage();

// The version (PostgreSQL's xmin, as text) of `table`'s row `id` provided it
// still holds what the editor shows: `condition` compares its columns with the
// bound `values`. Empty when the row differs or is gone, so that a write
// comparing versions refuses it. Read when an editor opens for a row; the
// write compares it under the row's lock.
QString rowVersion(QSqlDatabase db, const QString &table, int id, const QString &condition,
                   const QVariantMap &values);

} // namespace db
