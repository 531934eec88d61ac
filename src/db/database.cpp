/*
 * Holds the program's one ODBC connection and the datasets built on it. The constructor registers
 * the connection under a name unique to each instance and creates the shared datasets as its own
 * children, each with its statement. Nothing is opened until openConnection. Windows get further
 * datasets, one-off queries and commands on the same connection handle. The destructor detaches
 * every child dataset before removing the connection.
 */
#include "db/database.h"

#include "core/reserved_ids.h"

#include <QAtomicInt>
#include <QSqlError>

namespace {

// Gives one day's shift records with worker name, mark, kind, product-kind label and the pay sum
// rounded to 2 places on the server; callers bind :data and :ok. Shift 1 is ordered by worker,
// mark, kind, product kind and color, and the other shifts by worker alone.
QString shiftStatement(int shift)
{
    const QString ok = shift == 1 ? QStringLiteral("ok!=:ok") : QStringLiteral("ok<>:ok");
    const QString order = shift == 1
                              ? QStringLiteral("fio, izdel.marka, vid_oper.vid, oper.naimen, color")
                              : QStringLiteral("fio");
    // Worker rows match person.id or person.s_code. arg fills the lowest marker first, so the
    // shift takes %1 before the condition and order take %2 and %3.
    return QStringLiteral(
               "select smena.id, smena.data, smena.smena, smena.i_id, smena.o_id, smena.w_id, "
               "smena.cena, person.s_caption fio, izdel.marka, vid_oper.vid, "
               "(SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as "
               "nmn, "
               "oper.naimen, smena.brak, smena.kol_vo::numeric, "
               "round((kol_vo-brak)*smena.cena::numeric, 2) as summa, smena.prize, color, time, "
               "smena.ok, vvod, smena.id_doc, smena.id_doc_item, smena.f_gds_qty_use, "
               "smena.id_gds_use, smena.id_cons_use "
               "from cmn_contractor.person person, accounts_dep.izdel,accounts_dep.oper,"
               "accounts_dep.smena,accounts_dep.vid_oper "
               "where smena.i_id=izdel.id and smena.o_id=oper.id and "
               "(w_id=person.id or s_code::t_id=w_id) and "
               "oper.vid=vid_oper.id and smena.smena=%1 and smena.data=:data and %2 "
               "order by %3")
        .arg(shift)
        .arg(ok, order);
}

// Gives a shift's monthly timesheet per worker: the 31 day columns summed with nulls as 0, the
// record pay from :date1 (inclusive) to :date2 (exclusive), and that pay divided by the day total,
// which is 0 when the total is 0.
QString shiftTimesheetStatement(int shift)
{
    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("coalesce(d%1,0)").arg(d);
    // Gives coalesce(d1,0)+coalesce(d2,0)+…+coalesce(d31,0), inserted at each of the three %1
    // markers.
    const QString summ = days.join(QLatin1Char('+'));
    return QStringLiteral(
               "select person.s_caption fio, %1 as summ, "
               "(case when %1 = 0 then 0 else sum(s.cena*(kol_vo-brak))/(%1) end)::numeric(10,2) "
               "as average_price, "
               "sum(s.cena*(kol_vo-brak))::numeric(10,2) as cena_all, h_tabel.* "
               "from accounts_dep.h_tabel, cmn_contractor.person, accounts_dep.smena s "
               "where h_tabel.w_id=person.s_code::integer and h_tabel.smena=%2 and month=:mnth "
               "and s.w_id = h_tabel.w_id and "
               "h_tabel.year=:yea and s.data >=:date1 and s.data <:date2 "
               "group by person.s_caption,h_tabel.w_id,h_tabel.month,h_tabel.year,"
               "h_tabel.smena,h_tabel.id order by fio")
        .arg(summ)
        .arg(shift);
}

// Lists every operation with at least one norm row, with its norm count and lowest price, grouped
// per operation and sorted by mark, kind and product kind.
const QString kOperStatement = QStringLiteral(
    "select izdel.MARKA, vid_oper.VID, oper.NAIMEN, i.s_caption, "
    "(SELECT (CASE naimen WHEN 0 THEN 'Готовая продукция' ELSE 'Заготовки' END)) as nmn, "
    "count(o_id) norma, min(price)::numeric cena, oper.id, oper.i_id, oper.VID as oper_vid "
    "from accounts_dep.norm, accounts_dep.OPER, accounts_dep.IZDEL, accounts_dep.VID_OPER, "
    "cmn_classifier.item i "
    "where OPER.i_id=IZDEL.id and norm.o_id=oper.id and oper.vid=vid_oper.id and "
    "i.id =izdel.id_class_item "
    "group by izdel.MARKA, vid_oper.VID, oper.NAIMEN, oper.id, oper.i_id, oper.VID, i.s_caption "
    "order by izdel.marka, vid_oper.vid, oper.naimen");

// Atomic, so databases made on different threads still get distinct connection names ADO_DB_0,
// ADO_DB_1 and so on.
QAtomicInt g_connectionCounter;

} // namespace

db::Database::Database(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("ADO_DB_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
    setObjectName(QStringLiteral("DataModule6"));
    // The connection is registered but not opened; the connection string comes later through
    // openConnection.
    ADO_DB = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);

    Workers =
        makeDataset("Workers", QStringLiteral("select * from accounts_dep.person order by fio"));
    Izdel =
        makeDataset("Izdel", QStringLiteral("select *  from accounts_dep.IZDEL order by marka"));
    Oper = makeDataset("Oper", kOperStatement);
    Vid_oper =
        makeDataset("Vid_oper", QStringLiteral("select * from accounts_dep.VID_OPER order by vid"));
    Smena1 = makeDataset("Smena1", shiftStatement(1));
    Smena2 = makeDataset("Smena2", shiftStatement(2));
    Smena3 = makeDataset("Smena3", shiftStatement(3));
    Smena4 = makeDataset("Smena4", shiftStatement(4));
    // The client-side filter hides rows whose good is the utility-work id from all four shift
    // lists.
    for (db::Dataset *ds : {Smena1, Smena2, Smena3, Smena4})
        ds->setFilter(QStringLiteral("i_id<>%1").arg(core::kUtilityWorkOperation));
    H_Tabel_1 = makeDataset("H_Tabel_1", shiftTimesheetStatement(1));
    H_Tabel_2 = makeDataset("H_Tabel_2", shiftTimesheetStatement(2));
    H_Tabel_3 = makeDataset("H_Tabel_3", shiftTimesheetStatement(3));
}

db::Database::~Database()
{
    // Every copy of the connection must be gone before it can be removed.
    for (db::Dataset *ds : findChildren<db::Dataset *>())
        ds->setDatabase(QSqlDatabase());
    ADO_DB.close();
    // The member's own handle is also a copy of the connection, so it is reset before
    // removeDatabase.
    ADO_DB = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

db::Dataset *db::Database::makeDataset(const char *name, const QString &sql)
{
    db::Dataset *ds = dataset(QString::fromLatin1(name), this);
    ds->setSql(sql);
    return ds;
}

db::Dataset *db::Database::dataset(const QString &name, QObject *owner) const
{
    auto *ds = new db::Dataset(name, owner);
    ds->setDatabase(ADO_DB);
    return ds;
}

db::Dataset *db::Database::dataset(const QString &name, QObject *owner, const QString &sql) const
{
    db::Dataset *ds = dataset(name, owner);
    ds->setSql(sql);
    return ds;
}

std::unique_ptr<db::Dataset> db::Database::query(const QString &sql,
                                                 const QVariantMap &params) const
{
    // Made without an owner, so the returned unique_ptr alone decides its lifetime; each parameter
    // is bound by name before the open.
    std::unique_ptr<db::Dataset> ds(dataset(QStringLiteral("query"), nullptr, sql));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParam(it.key(), it.value());
    ds->open();
    return ds;
}

db::Command db::Database::command(const QString &sql) const
{
    return db::Command(ADO_DB, sql);
}

bool db::Database::openConnection(const QString &connectionString, QString *error)
{
    // Closing first makes a changed connection string take effect; a failed open returns false
    // instead of throwing.
    ADO_DB.close();
    ADO_DB.setDatabaseName(connectionString);
    if (!ADO_DB.open()) {
        if (error)
            *error = ADO_DB.lastError().text();
        return false;
    }
    return true;
}

db::Dataset *db::Database::shiftDataset(int smena) const
{
    switch (smena) {
        case 2:
            return Smena2;
        case 3:
            return Smena3;
        case 4:
            return Smena4;
        default:
            return Smena1;
    }
}

std::array<db::Dataset *, 4> db::Database::shiftDatasets() const
{
    return {Smena1, Smena2, Smena3, Smena4};
}
