#pragma once

#include <memory>
#include <optional>

class QDate;
class QObject;

namespace db {

class Database;
class Dataset;

// The period reports' statements: the four reports the reports window prints
// and the product summary its export writes. Each dataset comes with its
// statement and the reserved operation ids bound; the period goes in through
// setPeriod. The report datasets carry the names their print layouts'
// expressions use (t_Report, w_Report, i_Report).
class ReportStore
{
public:
    explicit ReportStore(Database &database);

    // Money per worker, nomenclature group and operation, with the worker's
    // and everybody's utility work and average piece rate.
    std::unique_ptr<Dataset> workerSummary() const;
    // Quantities and boxes per nomenclature group and operation.
    std::unique_ptr<Dataset> productSummary() const;
    // Per worker and operation, with the utility work and average piece rate
    // by day and night, amounts and hours.
    std::unique_ptr<Dataset> workerDetail() const;
    // Per nomenclature group, mark and operation.
    std::unique_ptr<Dataset> productDetail() const;
    // The product summary the spreadsheet export writes, owned by `owner`.
    Dataset *productExport(QObject *owner) const;

    // Binds the period to the date parameters data1 ... dataN of a dataset
    // made here: odd-numbered ones are lower bounds and get `from`,
    // even-numbered ones upper bounds (not included) and get `to`.
    static void setPeriod(Dataset &dataset, const QDate &from, const QDate &to);
    // Keeps a product report to finished products (0) or blanks (1); none: all.
    static void keepProductKind(Dataset &dataset, std::optional<int> productKind);

private:
    Database &m_database;
};

} // namespace db
