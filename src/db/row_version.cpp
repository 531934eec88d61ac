/*
 * Builds the shared message and reads a row's xmin through a query that returns at most that one
 * row.
 */
#include "db/row_version.h"

#include "db/dataset.h"

namespace db {

QString changedMeanwhileMessage()
{
    return QStringLiteral("Позиция изменена на другом рабочем месте. Откройте её заново.");
}

QString rowVersion(QSqlDatabase db, const QString &table, int id, const QString &condition,
                   const QVariantMap &values)
{
    db::Dataset row;
    row.setDatabase(db);
    // `table` and `condition` are spliced into the text, so they should hold only names and
    // placeholders; each entry of `values` is bound and needs a matching placeholder there.
    row.setSql(QStringLiteral("select xmin::text as row_version from %1 where id=:id and %2")
                   .arg(table, condition));
    row.setParam(QStringLiteral("id"), id);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.setParam(it.key(), it.value());
    row.open();
    return row.isEmpty() ? QString() : row.text(QStringLiteral("row_version"));
}

} // namespace db
