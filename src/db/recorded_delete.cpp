#include "db/recorded_delete.h"

#include "db/database.h"
#include "db/dataset.h"

namespace db {

QString recordCountText(qint64 count)
{
    const qint64 lastTwo = count % 100;
    const qint64 last = count % 10;
    const char16_t *word = u"записей";
    if (last == 1 && lastTwo != 11)
        word = u"запись";
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = u"записи";
    return QStringLiteral("%1 %2").arg(count).arg(word);
}

qint64 deleteUnlessRecorded(db::Database *dm, RecordedAs as, const QVariant &id,
                            const QString &deleteSql)
{
    db::Transaction transaction(dm->ADO_DB);
    // Waits for records being written now and holds off new ones until the
    // delete commits; reading the records stays open to everyone.
    dm->command(QStringLiteral("lock table accounts_dep.smena in share mode")).exec();
    db::Dataset count;
    count.setDatabase(dm->ADO_DB);
    count.setSql(
        as == RecordedAs::Worker
            ? QStringLiteral("select count(*) as cnt from accounts_dep.smena where w_id=:id")
            : QStringLiteral("select count(*) as cnt from accounts_dep.smena where o_id=:id"));
    count.setParam(QStringLiteral("id"), id);
    count.open();
    const qint64 records = count.field(QStringLiteral("cnt")).toLongLong();
    count.close();
    if (records > 0)
        return records; // the widgets::guard rolls back: nothing was written
    db::Command remove = dm->command(deleteSql);
    remove.setParam(QStringLiteral("id"), id);
    remove.exec();
    transaction.commit();
    return 0;
}

} // namespace db
