#pragma once

#include "core/filter_expression.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {

// Names of the `:name` placeholders of a statement (lower case, in order of
// first appearance); literals and `::type` casts are skipped.
QStringList parameterNames(const QString &sql);

// A query held whole in memory (a static cursor): SQL text with named
// parameters (`:data`), opened and closed explicitly, with a 1-based current
// record, locate and a client-side filter. Field names are case-insensitive.
// A statement the server rejects throws SqlError.
class Dataset : public QObject
{
    Q_OBJECT

public:
    explicit Dataset(const QString &name = {}, QObject *parent = nullptr);

    void setDatabase(const QSqlDatabase &db) { m_db = db; }
    QSqlDatabase database() const { return m_db; }

    // A new statement drops the values of the old one's parameters.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }

    // Named parameter without the colon. Values keep their type: a QDate is
    // bound as a date, a QString as text. Every parameter of the statement must
    // have a value and every value a parameter, or opening fails. Money, prices,
    // hours and rates go through setDecimal, never as a double.
    void setParam(const QString &name, const QVariant &value);
    // Rounds half to even to `places` decimals and binds the decimal text with a point.
    void setDecimal(const QString &name, double value, int places);
    QVariant param(const QString &name) const;
    // Parameter names found in the SQL text, in order of first appearance.
    QStringList paramNames() const;

    // Runs the statement and fetches every row; throws SqlError when the
    // statement is empty, a parameter is unset or misspelt, or the fetch fails.
    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Re-runs the statement with the current parameters, keeping the record number.
    void refresh();

    // Rows visible through the filter.
    int recordCount() const { return m_visible.size(); }
    bool isEmpty() const { return m_visible.isEmpty(); }
    // 1-based; 0 when there is no current record.
    int recNo() const { return m_current < 0 ? 0 : m_current + 1; }
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // The current record's field; an invalid QVariant when there is none.
    QVariant field(const QString &name) const;
    QString text(const QString &name) const; // trimmed of char(n) padding
    int integer(const QString &name) const;
    double number(const QString &name) const;
    QVariant value(int visibleRow, const QString &name) const;
    // By column number (fieldIndex, fieldNames order): no name lookup, for
    // callers that read every row, such as a report's pages.
    QVariant value(int visibleRow, int column) const;
    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const;
    // Whether the column holds numbers: the driver hands decimal and floating
    // values over as their text, so the value's own type does not tell.
    bool isNumberColumn(int column) const;

    // Moves to the first visible row whose field equals value; false if none.
    bool locate(const QString &fieldName, const QVariant &value);

    // Throws SqlError for an expression the filter cannot read.
    void setFilter(const QString &expression);
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // Rows fetched from the server, before filtering.
    int fetchedCount() const { return m_rows.size(); }

signals:
    // Rows or filter changed: the views reset.
    void reset();
    // Current record moved (visible row, -1 for none).
    void currentChanged(int visibleRow);

private:
    void applyFilter();
    void setCurrent(int row);

    QSqlDatabase m_db;
    QString m_sql;
    QVariantMap m_params; // lower-case name -> value
    bool m_open = false;
    QSqlRecord m_fields;
    QVector<QVector<QVariant>> m_rows;
    QVector<int> m_visible; // indexes into m_rows
    int m_current = -1;     // index into m_visible
    bool m_eof = true;
    bool m_bof = true;
    QString m_filterText;
    core::FilterExpression m_filter;
    bool m_filtered = false;
};

// A statement executed once, with named parameters; the same binding rules as
// a Dataset.
class Command
{
public:
    Command() = default;
    Command(const QSqlDatabase &db, const QString &sql) : m_db(db), m_sql(sql) {}
    void setDatabase(const QSqlDatabase &db) { m_db = db; }
    // A new statement drops the values of the old one's parameters.
    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    void setDecimal(const QString &name, double value, int places);
    // Throws SqlError; returns the number of rows affected.
    int exec();

private:
    QSqlDatabase m_db;
    QString m_sql;
    QVariantMap m_params;
};

// Rolls the action back unless commit() was reached. The driver would keep the
// statements around a failed one on commit, so any failure must end here.
// One at a time per connection: a nested one would commit the outer work early,
// so it is refused. Nothing inside may process events (a timer's statement would
// join the transaction): long actions block input and show progress instead.
class Transaction
{
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // Whether a transaction is open on the connection.
    static bool active(const QSqlDatabase &db);

private:
    void end();

    QSqlDatabase m_db;
    bool m_done = false;
};

} // namespace db
