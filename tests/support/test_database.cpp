/*
 * Gives each test its own database, created with PostgreSQL's create database from a template over
 * a shared admin connection, and dropped again in the destructor. Every statement goes through
 * run, which prepares, binds the values in order and throws std::runtime_error carrying the SQL
 * and the driver message on any failure. The test's own ODBC connection is opened lazily by
 * connection() on the first exec, scalar or rows call, and is closed and unregistered in the
 * destructor before the database is dropped. The fixture builders are single inserts with
 * returning id, read back through scalar.
 */
#include "support/test_database.h"

#include "app/connection_string.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace {

// Counts databases made by this process; with the process id it keeps names distinct, so the third
// database of process 4242 is t_4242_2. Being atomic, two constructors never draw the same number.
QAtomicInt g_counter;

QString adminConnectionName()
{
    return QStringLiteral("tabel_test_admin");
}

QSqlDatabase adminConnection()
{
    // The admin connection is registered once per process under a fixed name and reused by every
    // later create and drop.
    if (QSqlDatabase::contains(adminConnectionName()))
        return QSqlDatabase::database(adminConnectionName());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), adminConnectionName());
    db.setDatabaseName(app::connectionString(
        {QStringLiteral("postgres"), qEnvironmentVariable("TABEL_TEST_SERVER")}));
    if (!db.open())
        throw std::runtime_error("cannot reach the test server: " +
                                 db.lastError().text().toStdString());
    return db;
}

void run(QSqlDatabase db, const QString &sql, const QVariantList &params, QSqlQuery *out = nullptr)
{
    QSqlQuery q(db);
    // High precision makes numeric values come back as text instead of doubles, so money values
    // read through scalar or rows keep all their digits.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql))
        throw std::runtime_error(("prepare: " + sql + "\n" + q.lastError().text()).toStdString());
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw std::runtime_error(("exec: " + sql + "\n" + q.lastError().text()).toStdString());
    // Copying the query hands the executed result to the caller's QSqlQuery, which can then step
    // through rows after this function returns.
    if (out)
        *out = q;
}

} // namespace

bool TestDatabase::available(QString *why)
{
    // Only the variable's presence is checked; a set but unreachable server shows up later as an
    // exception from the constructor.
    if (qEnvironmentVariable("TABEL_TEST_SERVER").isEmpty()) {
        if (why)
            *why = QStringLiteral("TABEL_TEST_SERVER is not set: run the tests through ./test.sh");
        return false;
    }
    return true;
}

TestDatabase::TestDatabase()
{
    const int n = g_counter.fetchAndAddRelaxed(1);
    // The name holds only letters, digits and underscores, so it can be written unquoted into the
    // create and drop statements, where a database name cannot be a bound value.
    m_name = QStringLiteral("t_%1_%2").arg(QCoreApplication::applicationPid()).arg(n);
    m_connectionName = QStringLiteral("tabel_test_%1").arg(m_name);
    const QString tmpl =
        qEnvironmentVariable("TABEL_TEST_TEMPLATE", QStringLiteral("tabel_template"));
    run(adminConnection(), QStringLiteral("create database %1 template %2").arg(m_name, tmpl), {});
    // Set only after the create statement succeeded, so the destructor drops only a database this
    // object made.
    m_created = true;
}

TestDatabase::~TestDatabase()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The handle lives in its own block because removeDatabase expects no QSqlDatabase
            // copy of the connection to remain. Passing false fetches it without opening it.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (m_created) {
        try {
            // with (force) ends any session still attached to the database. A failure is only
            // logged, since an exception leaving a destructor would end the program.
            run(adminConnection(),
                QStringLiteral("drop database if exists %1 with (force)").arg(m_name), {});
        } catch (const std::exception &e) {
            qWarning("%s", e.what());
        }
    }
}

QString TestDatabase::server() const
{
    return qEnvironmentVariable("TABEL_TEST_SERVER");
}

QString TestDatabase::connectionString() const
{
    return app::connectionString(arguments());
}

QSqlDatabase TestDatabase::connection()
{
    if (!QSqlDatabase::contains(m_connectionName)) {
        // The connection is registered under a per-database name, so each TestDatabase has its own
        // and several can be open at once.
        QSqlDatabase created = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
        created.setDatabaseName(connectionString());
        if (!created.open())
            throw std::runtime_error(created.lastError().text().toStdString());
    }
    return QSqlDatabase::database(m_connectionName);
}

void TestDatabase::exec(const QString &sql, const QVariantList &params)
{
    run(connection(), sql, params);
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    run(connection(), sql, params, &q);
    // Only the first column of the first row is returned; a result with no rows gives an invalid
    // QVariant, which toInt in the builders turns into 0.
    return q.next() ? q.value(0) : QVariant();
}

QList<QVariantList> TestDatabase::rows(const QString &sql, const QVariantList &params)
{
    QSqlQuery q;
    run(connection(), sql, params, &q);
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        // Every column of the result is copied, in select order, so row.at(0) is the first
        // selected column.
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

int TestDatabase::addWorker(const QString &fio)
{
    return scalar(
               QStringLiteral("insert into accounts_dep.person(fio, s_staffpos_hl) values(?, '') "
                              "returning id"),
               {fio})
        .toInt();
}

int TestDatabase::addGroup(const QString &name)
{
    return scalar(
               QStringLiteral("insert into cmn_classifier.item(s_caption, b_excluded) values(?, 0) "
                              "returning id"),
               {name})
        .toInt();
}

int TestDatabase::addProduct(const QString &marka, int groupId, double massa)
{
    return scalar(QStringLiteral(
                      "insert into cmn_gds_and_srv.gds_and_srv(s_caption, s_description, "
                      "id_msm_bs, massa, id_class_item) values(?, '', 6, ?, ?) returning id"),
                  {marka, QString::number(massa), groupId})
        .toInt();
}

int TestDatabase::addKind(const QString &name)
{
    return scalar(QStringLiteral("insert into accounts_dep.vid_oper(vid) values(?) returning id"),
                  {name})
        .toInt();
}

int TestDatabase::addOperation(int productId, int kindId, int naimen, const QString &price)
{
    // The price stays text and is cast in SQL, so "12.50" reaches oper as numeric and norm as
    // float8 from the same digits.
    const int id =
        scalar(QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new) "
                              "values(?, ?, ?, ?::numeric) returning id"),
               {kindId, naimen, productId, price})
            .toInt();
    // The norm row is written after the oper row so that it can refer to the id that insert just
    // returned.
    exec(QStringLiteral("insert into accounts_dep.norm(o_id, price) values(?, ?::float8)"),
         {id, price});
    return id;
}

int TestDatabase::addRecord(const Record &r)
{
    // nullif turns an empty ok string into SQL null, while the default "no" is stored as given.
    // vvod is set to the server's now(), and the remaining columns are fixed at 0.
    return scalar(
               QStringLiteral(
                   "insert into accounts_dep.smena(w_id, i_id, o_id, cena, kol_vo, brak, data, "
                   "smena, "
                   "color, time, vvod, ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, "
                   "id_cons_use) values(?, ?, ?, ?::float8, ?, ?, ?, ?, ?, ?, now(), "
                   "nullif(?, ''), 0, 0, 0, 0, 0, 0) returning id"),
               {r.workerId, r.productId, r.operationId, r.cena, r.kolVo, r.brak, r.date, r.shift,
                r.color, r.time, r.ok})
        .toInt();
}
