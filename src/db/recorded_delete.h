#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Database;
}

namespace db {

// What a production record (accounts_dep.smena) names.
enum class RecordedAs {
    Worker,    // w_id: own work and shares (helper, painting operator, crew helper)
    Operation, // o_id
};

// "1 запись", "3 записи", "12 записей".
QString recordCountText(qint64 count);

// Runs `deleteSql` (its one parameter :id) unless production records name the
// id; answers how many do (0: deleted). The count runs in the delete's
// transaction with the records locked against writes, so a record written
// meanwhile at another workstation is counted, never orphaned.
qint64 deleteUnlessRecorded(db::Database *dm, RecordedAs as, const QVariant &id,
                            const QString &deleteSql);

} // namespace db
