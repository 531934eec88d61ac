/*
 * Implements an in-memory query cursor, a one-shot statement and a per-connection transaction
 * guard over Qt SQL. Every statement passes through prepared(), which scans the SQL for `:name`
 * placeholders and requires the supplied values and the placeholders to match exactly. It then
 * prepares and binds a forward-only, high-precision query. Dataset::open copies every fetched row
 * into m_rows, and applyFilter builds m_visible, the indexes of the rows the filter keeps. All
 * navigation and reads go through m_visible, with m_current as a 0-based index into it.
 * Transaction marks its connection so that a second one on it is refused, and rolls back from its
 * destructor unless commit ran.
 */
#include "db/dataset.h"

#include "core/number_format.h"
#include "db/connection.h"
#include "db/sql_error.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>

namespace db {

namespace {

// Names of the `:name` placeholders outside string literals; `::type` casts
// are not placeholders.
QStringList placeholderNames(const QString &sql)
{
    QStringList names;
    // Each single quote flips this flag, so a doubled quote `''` inside a literal flips it twice
    // and the scan stays inside the literal; a colon inside a literal never starts a placeholder.
    bool inLiteral = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            inLiteral = !inLiteral;
            continue;
        }
        if (inLiteral || c != QLatin1Char(':'))
            continue;
        // For `::` both colons are skipped, so in `x::int` the text `int` is not read as a name.
        if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char(':')) {
            ++i;
            continue;
        }
        // In a run of three or more colons the pair skip above lands on the third colon; a colon
        // that follows another colon never starts a placeholder.
        if (i > 0 && sql.at(i - 1) == QLatin1Char(':'))
            continue;
        int j = i + 1;
        // A name is letters, digits and underscores, so `:d_date,` yields `d_date`.
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        // A colon followed by no name character, such as `: `, yields nothing.
        if (j > i + 1) {
            // Names are lowercased and kept once, in order of first appearance: `:ID and :id`
            // gives just `id`.
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            if (!names.contains(name))
                names << name;
        }
        // The loop's ++i then resumes at j, the first character after the name.
        i = j - 1;
    }
    return names;
}

} // namespace

QStringList parameterNames(const QString &sql)
{
    return placeholderNames(sql);
}

namespace {

QVariant checkedValue(const QString &name, const QVariant &value)
{
    const int type = value.metaType().id();
    // When strictBinding() holds, a Double or Float value is refused before it is stored.
    // Otherwise the value passes through unchanged.
    if (strictBinding() && (type == QMetaType::Double || type == QMetaType::Float))
        throw SqlError(QString(), QStringLiteral("Параметр :%1 передан как число с плавающей "
                                                 "точкой; денежные и дробные значения "
                                                 "передаются через setDecimal.")
                                      .arg(name));
    return value;
}

QString decimalText(double value, int places)
{
    // The 'f' format with `places` digits always writes exactly that many decimals with a point,
    // whatever the locale; for example, 3 with places 2 becomes "3.00".
    return QString::number(core::roundHalfEven(value, places), 'f', places);
}

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql, const QVariantMap &params)
{
    // A blank or whitespace-only statement is refused before the connection is touched.
    if (sql.trimmed().isEmpty())
        throw SqlError(sql, QStringLiteral("Пустой текст запроса."));
    const QStringList names = placeholderNames(sql);
    // A value the statement never asks for is as wrong as a missing one: both
    // mean a misspelt name, which would otherwise bind NULL without a word.
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        // Keys were lowercased by setParam and setDecimal, and the names by placeholderNames, so
        // this match ignores case.
        if (!names.contains(it.key()))
            throw SqlError(sql,
                           QStringLiteral("Параметр :%1 в запросе не используется.").arg(it.key()));
    }
    for (const QString &name : names) {
        // Only the key's presence counts here, so a value set to an invalid QVariant still
        // satisfies this check.
        if (!params.contains(name))
            throw SqlError(sql, QStringLiteral("Параметр :%1 не задан.").arg(name));
    }
    // All binding checks above run before ensureConnected and prepare are called.
    ensureConnected(db);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // HighPrecision keeps numeric values as text, which is why number() and integer() parse
    // strings.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(sql))
        throwStatementError(db, sql, query.lastError());
    for (const QString &name : names)
        query.bindValue(QLatin1Char(':') + name, params.value(name));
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
    // Old values are dropped because any value the new statement lacks would make prepared()
    // throw.
    m_params.clear();
}

void Dataset::setParam(const QString &name, const QVariant &value)
{
    // If checkedValue throws, nothing is stored and the previous value stays.
    m_params.insert(name.toLower(), checkedValue(name, value));
}

void Dataset::setDecimal(const QString &name, double value, int places)
{
    // The rounded value is stored as text, so it never meets the floating-point check in
    // checkedValue.
    m_params.insert(name.toLower(), decimalText(value, places));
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
    // Opening twice does nothing, so parameters changed while open take effect only after close()
    // or refresh().
    if (m_open)
        return;
    QSqlQuery query = prepared(m_db, m_sql, m_params);
    if (!query.exec())
        throwStatementError(m_db, m_sql, query.lastError());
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
    // A fetch cut short must not pass for a shorter list.
    if (query.lastError().isValid()) {
        // The partial rows are cleared and m_open stays false, so the dataset is left closed.
        m_rows.clear();
        throwStatementError(m_db, m_sql, query.lastError());
    }
    m_open = true;
    // Rebuilds m_visible, emits reset and moves to the first visible row.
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
    // Both signals fire so that views drop their rows and their current-row marker.
    emit currentChanged(-1);
}

void Dataset::refresh()
{
    // The old record number is clamped on reopening; for example, record 5 with only 3 rows left
    // becomes record 3. If open() throws, the dataset stays closed.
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
    // Converts the 1-based number to 0-based and clamps it: with 4 visible rows, 0 selects the
    // first row and 9 selects the last.
    setCurrent(qBound(0, recNo - 1, int(m_visible.size()) - 1));
}

void Dataset::first()
{
    m_bof = true;
    setCurrent(m_visible.isEmpty() ? -1 : 0);
    // eof is true only when nothing is visible.
    m_eof = m_visible.isEmpty();
}

void Dataset::last()
{
    setCurrent(m_visible.isEmpty() ? -1 : int(m_visible.size()) - 1);
    // eof is raised even though the last row is current, so a `while (!eof())` loop started after
    // last() reads nothing. bof is true only when nothing is visible.
    m_eof = true;
    m_bof = m_visible.isEmpty();
}

void Dataset::next()
{
    // At the last row, or with nothing visible, the current record stays and only eof is raised.
    if (m_current + 1 < m_visible.size()) {
        setCurrent(m_current + 1);
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void Dataset::prior()
{
    // At the first row the current record stays and only bof is raised.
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
        // Linear scan that ignores case; with duplicate column names the first one wins.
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

bool Dataset::isNumberColumn(int column) const
{
    // Goes by the column's declared type, since numeric values arrive as text.
    return column >= 0 && column < m_fields.count() &&
           core::isNumericType(m_fields.field(column).metaType().id());
}

QVariant Dataset::value(int visibleRow, const QString &name) const
{
    if (visibleRow < 0 || visibleRow >= m_visible.size())
        return {};
    const int column = fieldIndex(name);
    if (column < 0)
        return {};
    // A visible row is mapped through m_visible to its fetched row.
    return m_rows.at(m_visible.at(visibleRow)).at(column);
}

QVariant Dataset::value(int visibleRow, int column) const
{
    if (visibleRow < 0 || visibleRow >= m_visible.size() || column < 0 ||
        column >= m_fields.count())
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
    // Numeric text with a fraction fails toInt, so it falls back to qRound of the double: "12.50"
    // gives 13, and a missing field gives 0.
    return ok ? i : qRound(v.toString().toDouble());
}

double Dataset::number(const QString &name) const
{
    // Parsing the text keeps the high-precision string intact; a missing or non-numeric value
    // gives 0.
    return field(name).toString().toDouble();
}

bool Dataset::locate(const QString &fieldName, const QVariant &value)
{
    const int column = fieldIndex(fieldName);
    if (column < 0)
        return false;
    // Values are compared as trimmed text, so padding and type differences do not matter: 5
    // matches "5 ". On no match the current record is unchanged.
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
    // The expression is parsed before anything is stored, so a bad one leaves the old filter in
    // effect.
    core::FilterExpression parsed = core::FilterExpression::parse(expression);
    if (!parsed.isValid())
        throw SqlError(
            expression,
            QStringLiteral("Неверное условие отбора «%1»: %2").arg(expression, parsed.errorText()));
    m_filterText = expression;
    m_filter = parsed;
    // When filtering is off or the dataset is closed, the new expression waits for setFiltered or
    // open.
    if (m_filtered && m_open)
        applyFilter();
}

void Dataset::setFiltered(bool on)
{
    m_filtered = on;
    // Re-filters even when the flag is unchanged, which emits reset and returns to the first row.
    if (m_open)
        applyFilter();
}

void Dataset::applyFilter()
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    // Blank filter text shows every row even while filtered is on.
    const bool filtering = m_filtered && !m_filterText.trimmed().isEmpty();
    for (int r = 0; r < m_rows.size(); ++r) {
        if (filtering) {
            const auto &row = m_rows.at(r);
            const bool keep = m_filter.matches([this, &row](const QString &name) {
                const int column = fieldIndex(name);
                // A field name the filter uses that no column has reads as an invalid QVariant.
                return column < 0 ? QVariant() : row.at(column);
            });
            if (!keep)
                continue;
        }
        m_visible.append(r);
    }
    // The index is cleared before reset, so no view reads a stale position; first() then picks row
    // 0 or none.
    m_current = -1;
    emit reset();
    first();
}

void Dataset::setCurrent(int row)
{
    m_current = row;
    m_eof = row < 0;
    m_bof = row <= 0;
    // Emitted on every call, including a move to the same row.
    emit currentChanged(row);
}

void Command::setSql(const QString &sql)
{
    m_sql = sql;
    m_params.clear();
}

void Command::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.toLower(), checkedValue(name, value));
}

void Command::setDecimal(const QString &name, double value, int places)
{
    m_params.insert(name.toLower(), decimalText(value, places));
}

int Command::exec()
{
    QSqlQuery query = prepared(m_db, m_sql, m_params);
    if (!query.exec())
        throwStatementError(m_db, m_sql, query.lastError());
    // numRowsAffected returns -1 when the driver cannot tell the count.
    return query.numRowsAffected();
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    // The refusal comes before BEGIN, so the transaction already open on this connection is
    // untouched.
    if (active(m_db))
        throw SqlError(QStringLiteral("BEGIN"),
                       QStringLiteral("Вложенная транзакция на одном соединении не допускается."));
    ensureConnected(m_db);
    if (!m_db.transaction())
        throwStatementError(m_db, QStringLiteral("BEGIN"), m_db.lastError());
    // The connection is marked only after BEGIN has succeeded.
    setConnectionInTransaction(m_db, true);
}

Transaction::~Transaction()
{
    // Runs when commit() was never reached or it threw before end().
    if (!m_done)
        end();
}

bool Transaction::active(const QSqlDatabase &db)
{
    return connectionInTransaction(db);
}

void Transaction::end()
{
    // Marked done first so that the destructor never runs end() a second time.
    m_done = true;
    setConnectionInTransaction(m_db, false);
    // A connection that broke, or a rollback that failed, leaves the driver with
    // autocommit off: only a new connection is sure to commit the next statement.
    if (connectionMarkedLost(m_db) || !m_db.rollback()) {
        markConnectionLost(m_db);
        m_db.close();
    }
}

void Transaction::commit()
{
    if (!m_db.commit()) {
        // The error is copied before end(), because the rollback or close inside it can replace
        // lastError.
        const QSqlError error = m_db.lastError();
        end();
        throwStatementError(m_db, QStringLiteral("COMMIT"), error);
    }
    m_done = true;
    setConnectionInTransaction(m_db, false);
}

} // namespace db
