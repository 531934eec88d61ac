/*
 * Runs parameterised SQL through QSqlQuery and keeps the whole result in memory. open fetches
 * every row into m_rows. applyFilter then builds m_visible, the indexes of the rows that pass the
 * filter. Navigation, value reads and locate all work on positions in that list. Cursor moves go
 * through setCurrent, which emits currentChanged, while reset tells models that the visible rows
 * changed. Command runs one statement for its affected-row count, and Transaction rolls back when
 * it goes out of scope unless commit succeeded.
 */
#include "platform/dataset.h"

#include "platform/sql_error.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>

namespace platform {

namespace {

// Names of the `:name` placeholders outside string literals; `::type` casts
// are not placeholders.
QStringList placeholderNames(const QString &sql)
{
    QStringList names;
    bool inLiteral = false;
    // Example: "WHERE a = :Id AND b::text = ':x' OR c = :id" yields only "id". The cast and the
    // quoted text are skipped, and the repeated name is kept once. A doubled quote inside a
    // literal toggles twice and so stays inside it.
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            inLiteral = !inLiteral;
            continue;
        }
        if (inLiteral || c != QLatin1Char(':'))
            continue;
        // On a `::` cast, both colons are passed over. The look-behind below also drops a colon
        // that follows another one, as in a run of three.
        if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char(':')) {
            ++i;
            continue;
        }
        if (i > 0 && sql.at(i - 1) == QLatin1Char(':'))
            continue;
        int j = i + 1;
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        if (j > i + 1) {
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            if (!names.contains(name))
                names << name;
        }
        i = j - 1;
    }
    return names;
}

// The query is forward-only, since rows are read once in order. Each placeholder is bound by its
// lowercased name; one absent from params is bound to a null QVariant. A failing prepare throws
// SqlError with the statement text.
QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(sql))
        throw SqlError(sql, query.lastError());
    for (const QString &name : placeholderNames(sql)) {
        const auto it = params.constFind(name);
        query.bindValue(QLatin1Char(':') + name, it == params.constEnd() ? QVariant() : *it);
    }
    return query;
}

} // namespace

Dataset::Dataset(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

void Dataset::setSql(const QString &sql)
{
    m_sql = sql;
}

void Dataset::setParam(const QString &name, const QVariant &value)
{
    // Names are stored lowercased, so setParam("ID") and setParam("id") set the same entry, found
    // by the lowercase names placeholderNames returns.
    m_params.insert(name.toLower(), value);
}

QVariant Dataset::param(const QString &name) const
{
    return m_params.value(name.toLower());
}

QStringList Dataset::paramNames() const
{
    return placeholderNames(m_sql);
}

void Dataset::open()
{
    // Opening an open dataset does nothing; refresh is the way to run the statement again.
    if (m_open)
        return;
    // A window whose statement is not there yet shows nothing.
    if (m_sql.trimmed().isEmpty())
        return;
    QSqlQuery query = prepared(m_db, m_sql, m_params);
    if (!query.exec())
        throw SqlError(m_sql, query.lastError());
    m_fields = query.record();
    const int columns = m_fields.count();
    m_rows.clear();
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        m_rows.append(std::move(row));
    }
    m_open = true;
    applyFilter();
}

void Dataset::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_rows.clear();
    m_visible.clear();
    m_current = -1;
    m_eof = m_bof = true;
    emit reset();
    emit currentChanged(-1);
}

void Dataset::refresh()
{
    // The record number taken before closing is restored, and setRecNo clamps it. If record 7 was
    // current and only 5 records come back, record 5 becomes current.
    const int rec = recNo();
    close();
    open();
    if (rec > 0)
        setRecNo(rec);
}

void Dataset::setRecNo(int recNo)
{
    if (m_visible.isEmpty())
        return;
    // Record numbers are 1-based and clamped to the visible range. With 5 visible rows, 0 selects
    // the first and 9 the last.
    setCurrent(qBound(0, recNo - 1, int(m_visible.size()) - 1));
}

void Dataset::first()
{
    m_bof = true;
    setCurrent(m_visible.isEmpty() ? -1 : 0);
    m_eof = m_visible.isEmpty();
}

void Dataset::last()
{
    setCurrent(m_visible.isEmpty() ? -1 : int(m_visible.size()) - 1);
    m_eof = true;
    m_bof = m_visible.isEmpty();
}

void Dataset::next()
{
    if (m_current + 1 < m_visible.size()) {
        setCurrent(m_current + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_eof = false;
    } else {
        m_bof = true;
    }
}

int Dataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.count(); ++i) {
        if (m_fields.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (int i = 0; i < m_fields.count(); ++i)
        names << m_fields.fieldName(i);
    return names;
}

QVariant Dataset::value(int visibleRow, const QString &name) const
{
    if (visibleRow < 0 || visibleRow >= m_visible.size())
        return {};
    const int column = fieldIndex(name);
    if (column < 0)
        return {};
    return m_rows.at(m_visible.at(visibleRow)).at(column);
}

QVariant Dataset::field(const QString &name) const
{
    return value(m_current, name);
}

QString Dataset::text(const QString &name) const
{
    return field(name).toString().trimmed();
}

int Dataset::integer(const QString &name) const
{
    const QVariant v = field(name);
    bool ok = false;
    const int i = v.toInt(&ok);
    // Text that is not an integer, such as "12.5", is rounded through double, so qRound gives 13.
    // Text that is no number at all gives 0.
    return ok ? i : qRound(v.toString().toDouble());
}

double Dataset::number(const QString &name) const
{
    return field(name).toString().toDouble();
}

bool Dataset::locate(const QString &fieldName, const QVariant &value)
{
    const int column = fieldIndex(fieldName);
    if (column < 0)
        return false;
    // Compares trimmed text forms, so 5 matches "5 ". The first visible match becomes current; a
    // miss leaves the cursor where it was.
    const QString wanted = value.toString().trimmed();
    for (int i = 0; i < m_visible.size(); ++i) {
        if (m_rows.at(m_visible.at(i)).at(column).toString().trimmed() == wanted) {
            setCurrent(i);
            return true;
        }
    }
    return false;
}

void Dataset::setFilter(const QString &expression)
{
    m_filterText = expression;
    // The filter is parsed right away even while filtering is off. It is applied at once only when
    // filtering is on and the dataset is open.
    m_filter = FilterExpression::parse(expression);
    if (m_filtered && m_open)
        applyFilter();
}

void Dataset::setFiltered(bool on)
{
    m_filtered = on;
    if (m_open)
        applyFilter();
}

void Dataset::applyFilter()
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    // Blank filter text keeps every row, even with filtering on. A field the filter names that the
    // result lacks reads as null.
    const bool filtering = m_filtered && !m_filterText.trimmed().isEmpty();
    for (int r = 0; r < m_rows.size(); ++r) {
        if (filtering) {
            const auto &row = m_rows.at(r);
            const bool keep = m_filter.matches([this, &row](const QString &name) {
                const int column = fieldIndex(name);
                return column < 0 ? QVariant() : row.at(column);
            });
            if (!keep)
                continue;
        }
        m_visible.append(r);
    }
    m_current = -1;
    emit reset();
    first();
}

void Dataset::setCurrent(int row)
{
    m_current = row;
    m_eof = row < 0;
    m_bof = row <= 0;
    emit currentChanged(row);
}

void Command::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.toLower(), value);
}

int Command::exec()
{
    QSqlQuery query = prepared(m_db, m_sql, m_params);
    if (!query.exec())
        throw SqlError(m_sql, query.lastError());
    return query.numRowsAffected();
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    // BEGIN runs at construction. If it fails, the throw means the destructor never runs, so no
    // rollback is attempted.
    if (!m_db.transaction())
        throw SqlError(QStringLiteral("BEGIN"), m_db.lastError());
}

Transaction::~Transaction()
{
    // Runs on every scope exit, including one caused by a thrown SqlError. If commit itself
    // throws, m_done stays false and a rollback is attempted here.
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw SqlError(QStringLiteral("COMMIT"), m_db.lastError());
    m_done = true;
}

} // namespace platform
