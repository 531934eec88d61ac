/*
 * Builds the SQL of the period reports and hands each out as a dataset named for its print layout.
 * Each statement joins production records (accounts_dep.smena) with products, operations and
 * operation kinds, grouped by worker or by product. The worker reports add correlated subqueries
 * over accounts_dep.fatigue for hour-work amounts and hours. A report dataset is made with the
 * reserved operation ids already bound; setPeriod must then bind every dataN before it opens, and
 * keepProductKind may filter its rows by product kind.
 */
#include "db/report_store.h"

#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/dataset.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {

// The sum of the hour-work amounts (or hours) of a worker, or of all
// workers, in the period; the kinds are bound as :utility_work and
// :average_rate.
QString fatigueSum(const QString &sum, const QString &condition, const QString &field)
{
    // Makes one select-list column from a correlated subquery cast to numeric(10,2), so the
    // condition can name columns of the outer query. For example,
    // fatigueSum("coalesce(sum(f.cnt),0)", "f.id_o=:utility_work", "h") gives (select
    // coalesce(sum(f.cnt),0)::numeric(10,2) from accounts_dep.fatigue f where
    // f.id_o=:utility_work) as h.
    return QStringLiteral("(select ") + sum +
           QStringLiteral("::numeric(10,2) from accounts_dep.fatigue f where ") + condition +
           QStringLiteral(") as ") + field;
}

// Each statement that names an hour-work kind gets both: a value the
// statement does not ask for would fail the opening.
void bindHourWorkKinds(Dataset &dataset)
{
    // The product statements name neither kind, so they get no binding here.
    const QStringList names = dataset.paramNames();
    if (names.contains(QStringLiteral("utility_work")))
        dataset.setParam(QStringLiteral("utility_work"), core::kUtilityWorkOperation);
    if (names.contains(QStringLiteral("average_rate")))
        dataset.setParam(QStringLiteral("average_rate"), core::kAveragePieceRateOperation);
}

std::unique_ptr<Dataset> reportDataset(const Database &database, const QString &name,
                                       const QString &sql)
{
    // The dataset has no Qt owner, so the returned unique_ptr is its only owner. The statement is
    // set before binding because the kinds are bound by the parameter names it declares.
    std::unique_ptr<Dataset> dataset(database.dataset(name, nullptr));
    dataset->setSql(sql);
    bindHourWorkKinds(*dataset);
    return dataset;
}

} // namespace

ReportStore::ReportStore(Database &database) : m_database(database) {}

namespace {

// Also groups by smena.w_id and izdel.id_nom because the f_sum7, f_sum8 and f_sum78 subqueries
// name them; the *_all columns ignore the worker and are the same on every row. Each subquery has
// its own dataN pair, and setPeriod fills all of them with one period: data1/data2 bound the
// records and data3 to data12 bound the fatigue rows.
const QString kWorkerSummarySql =
    QStringLiteral(
        "select person.s_caption fio, "
        "sum(smena.kol_vo-smena.brak)::numeric(10,2) as kolvo, vid_oper.vid, "
        "sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa, izdel.nom, "
        "oper.naimen, color, ") +
    QStringList{
        fatigueSum(QStringLiteral("coalesce(sum(f.cnt*f.price),0)"),
                   QStringLiteral("f.d_date<:data4 and f.d_date>=:data3 and f.id_p=smena.w_id "
                                  "and f.id_nom=izdel.id_nom and f.id_o=:utility_work"),
                   QStringLiteral("f_sum7")),
        fatigueSum(QStringLiteral("coalesce(sum(f.cnt*f.price),0)"),
                   QStringLiteral("f.d_date<:data6 and f.d_date>=:data5 and f.id_p=smena.w_id "
                                  "and f.id_nom=izdel.id_nom and f.id_o=:average_rate"),
                   QStringLiteral("f_sum8")),
        fatigueSum(QStringLiteral("coalesce(sum(f.cnt*f.price),0)"),
                   QStringLiteral("f.d_date<:data8 and f.d_date>=:data7 and f.id_p=smena.w_id"),
                   QStringLiteral("f_sum78")),
        fatigueSum(QStringLiteral("coalesce(sum(f.cnt*f.price),0)"),
                   QStringLiteral("f.d_date<:data10 and f.d_date>=:data9 and f.id_o=:utility_work"),
                   QStringLiteral("f_sum7_all")),
        fatigueSum(
            QStringLiteral("coalesce(sum(f.cnt*f.price),0)"),
            QStringLiteral("f.d_date<:data12 and f.d_date>=:data11 and f.id_o=:average_rate"),
            QStringLiteral("f_sum8_all"))}
        .join(QStringLiteral(", ")) +
    QStringLiteral(
        " from cmn_contractor.person person,accounts_dep.smena,accounts_dep.izdel,"
        "accounts_dep.vid_oper,accounts_dep.oper "
        "where w_id=s_code::integer and izdel.id=smena.i_id and vid_oper.id=oper.vid "
        "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "
        "group by fio, izdel.nom, vid_oper.vid, smena.w_id, izdel.id_nom, "
        "oper.naimen, color "
        "order by fio, izdel.nom");

} // namespace

std::unique_ptr<Dataset> ReportStore::workerSummary() const
{
    return reportDataset(m_database, QStringLiteral("t_Report"), kWorkerSummarySql);
}

namespace {

// Counts net pieces (kol_vo minus brak) and their mass, which is izdel.massa times that count
// rounded to 2 places. izdel.massa is in the group by so it can be used outside the sum. Only
// data1 and data2 occur, so no hour-work kind is bound.
const QString kProductSummarySql = QStringLiteral(
    "select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid, izdel.nom, "
    "oper.naimen, color, "
    "round((izdel.massa*sum(smena.kol_vo-smena.brak))::numeric,2) as mass "
    "from accounts_dep.smena, accounts_dep.izdel, accounts_dep.vid_oper, accounts_dep.oper "
    "where izdel.id=smena.i_id and vid_oper.id=oper.vid "
    "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "
    "group by izdel.nom,color, oper.naimen, vid_oper.vid, izdel.massa "
    "order by izdel.nom");

} // namespace

std::unique_ptr<Dataset> ReportStore::productSummary() const
{
    return reportDataset(m_database, QStringLiteral("t_Report"), kProductSummarySql);
}

namespace {

QString workerDetailSql()
{
    // One hour-work column: its name, whether it sums hours (f.cnt) rather than amounts (f.cnt
    // times f.price), and its condition. i_night 0 and 1 separate day from night.
    struct Sub
    {
        const char *field;
        bool hours;
        const char *condition;
    };
    static const Sub subs[] = {
        {"f_sum7", false,
         "f.d_date<:data2 and f.d_date>=:data1 and f.id_p=smena.w_id and f.id_o=:utility_work "
         "and f.i_night=0"},
        {"f_sum7_n", false,
         "f.d_date<:data4 and f.d_date>=:data3 and f.id_p=smena.w_id and f.id_o=:utility_work "
         "and f.i_night=1"},
        {"f_sum8", false,
         "f.d_date<:data6 and f.d_date>=:data5 and f.id_p=smena.w_id and f.id_o=:average_rate "
         "and f.i_night=0"},
        {"f_sum8_n", false,
         "f.d_date<:data8 and f.d_date>=:data7 and f.id_p=smena.w_id and f.id_o=:average_rate "
         "and f.i_night=1"},
        {"f_sum7h", true,
         "f.d_date<:data12 and f.d_date>=:data11 and f.id_p=smena.w_id and "
         "f.id_o=:utility_work and f.i_night=0"},
        {"f_sum7h_n", true,
         "f.d_date<:data14 and f.d_date>=:data13 and f.id_p=smena.w_id and "
         "f.id_o=:utility_work and f.i_night=1"},
        {"f_sum8h", true,
         "f.d_date<:data16 and f.d_date>=:data15 and f.id_p=smena.w_id and "
         "f.id_o=:average_rate and f.i_night=0"},
        {"f_sum8h_n", true,
         "f.d_date<:data18 and f.d_date>=:data17 and f.id_p=smena.w_id and "
         "f.id_o=:average_rate and f.i_night=1"},
        {"f_sum7_all", false, "f.d_date<:data20 and f.d_date>=:data19 and f.id_o=:utility_work"},
        {"f_sum8_all", false, "f.d_date<:data22 and f.d_date>=:data21 and f.id_o=:average_rate"},
    };
    // The records' own columns. s_prize is prize times the net amount, divided by 100; kolvo,
    // unlike summa, also counts the rejects.
    QStringList select{QStringLiteral(
        "select s_caption fio, izdel.marka, vid_oper.vid, oper.naimen, sum(time) as sum_time, "
        "sum(smena.kol_vo)::numeric(10,2) as kolvo, sum(smena.brak) as brk, "
        "sum((kol_vo-brak)*smena.cena)::numeric(10,2) as summa, color, "
        "sum(prize*(kol_vo-brak)*cena/100)::numeric(10,2) as s_prize")};
    for (const Sub &s : subs) {
        // Appends the subqueries in the order of subs, which becomes the column order after
        // s_prize.
        select << fatigueSum(s.hours ? QStringLiteral("coalesce(sum(f.cnt),0)")
                                     : QStringLiteral("coalesce(sum(f.cnt*f.price),0)"),
                             QString::fromUtf8(s.condition), QString::fromUtf8(s.field));
    }
    // data9 and data10 bound the records, and the subqueries use the pairs around them. setPeriod
    // depends only on each pair having an odd lower and an even upper number, not on the order of
    // the numbers.
    return select.join(QStringLiteral(", ")) +
           QStringLiteral(
               " from cmn_contractor.person person,accounts_dep.izdel,accounts_dep.oper,"
               "accounts_dep.smena,accounts_dep.vid_oper "
               "where smena.o_id=oper.id and smena.w_id=s_code::integer and smena.i_id=izdel.id "
               "and smena.o_id=oper.id and w_id=s_code::integer and oper.vid=vid_oper.id "
               "and smena.data<:data10 and smena.data>=:data9 "
               "group by fio, marka,vid_oper.vid, oper.naimen, color, w_id "
               "order by fio, marka, vid_oper.vid, oper.naimen");
}

} // namespace

std::unique_ptr<Dataset> ReportStore::workerDetail() const
{
    return reportDataset(m_database, QStringLiteral("w_Report"), workerDetailSql());
}

namespace {

// Like the product summary but also per mark. kolvo and mass count every piece, rejects included,
// while summa is the net amount at the recorded price and is not rounded.
const QString kProductDetailSql = QStringLiteral(
    "select izdel.marka, vid_oper.vid vid, oper.naimen, izdel.nom, "
    "sum(smena.kol_vo)::numeric as kolvo, sum(smena.brak) as brk, "
    "sum((kol_vo-brak)*smena.cena) as summa, color, "
    "round((izdel.massa*sum(smena.kol_vo))::numeric,2) as mass "
    "from accounts_dep.izdel, accounts_dep.oper, accounts_dep.smena, accounts_dep.vid_oper "
    "where smena.o_id=oper.id and smena.i_id=izdel.id "
    "and smena.o_id=oper.id and oper.vid=vid_oper.id and smena.data<:data2 and "
    "smena.data>=:data1 "
    "group by izdel.nom, marka, vid_oper.vid, oper.naimen, color,massa "
    "order by izdel.nom,marka, vid_oper.vid, oper.naimen");

} // namespace

std::unique_ptr<Dataset> ReportStore::productDetail() const
{
    return reportDataset(m_database, QStringLiteral("i_Report"), kProductDetailSql);
}

namespace {

const QString kProductExportSql = QStringLiteral(
    "select sum(smena.kol_vo-smena.brak)::numeric as kolvo, vid_oper.vid, izdel.nom, "
    "oper.naimen, color, izdel.massa*sum(smena.kol_vo-smena.brak) as mass "
    "from accounts_dep.smena, accounts_dep.izdel, accounts_dep.vid_oper, accounts_dep.oper "
    "where izdel.id=smena.i_id and vid_oper.id=oper.vid "
    "and oper.id=smena.o_id and smena.data<:data2 and smena.data>=:data1 "
    "group by izdel.nom,color, oper.naimen, vid_oper.vid, izdel.massa "
    "order by izdel.nom");

} // namespace

Dataset *ReportStore::productExport(QObject *owner) const
{
    // Sets the Qt owner to `owner` and skips reportDataset, because this statement names no
    // hour-work kind. Unlike productSummary, its mass is not rounded.
    return m_database.dataset(QStringLiteral("XLS_Rep"), owner, kProductExportSql);
}

void ReportStore::setPeriod(Dataset &dataset, const QDate &from, const QDate &to)
{
    // Binds by the parity of the number: data9 gives 9 % 2 == 1 and gets `from`, while data10 gets
    // `to`. Names without digits right after data, or with anything after the digits, are left
    // alone. Each pair becomes the half-open range [from, to).
    static const QRegularExpression periodParameter(QStringLiteral("^data(\\d+)$"));
    for (const QString &name : dataset.paramNames()) {
        const QRegularExpressionMatch match = periodParameter.match(name);
        if (match.hasMatch())
            dataset.setParam(name, match.captured(1).toInt() % 2 ? from : to);
    }
}

void ReportStore::keepProductKind(Dataset &dataset, std::optional<int> productKind)
{
    // Filters on the naimen column. With no kind, the filter is only switched off and its text
    // stays as it was.
    if (productKind) {
        dataset.setFilter(QStringLiteral("naimen=%1").arg(*productKind));
        dataset.setFiltered(true);
    } else {
        dataset.setFiltered(false);
    }
}

} // namespace db
