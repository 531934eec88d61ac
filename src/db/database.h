#pragma once

#include "db/dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <array>
#include <memory>

// The data module: the one connection and the datasets and commands that
// every window shares.
namespace db {

class Database : public QObject
{
    Q_OBJECT

public:
    explicit Database(QObject *parent = nullptr);
    ~Database() override;

    // Closes the connection, assigns the connection string and opens it again.
    // False (with the driver's text in *error) when it cannot be opened.
    bool openConnection(const QString &connectionString, QString *error = nullptr);

    // The shift dataset of a shift number; anything but 2, 3, 4 means shift 1.
    Dataset *shiftDataset(int smena) const;
    // The four shift datasets, shift 1 first.
    std::array<Dataset *, 4> shiftDatasets() const;

    // A dataset of a window, on the one connection, owned by `owner`.
    Dataset *dataset(const QString &name, QObject *owner) const;
    // The same with its statement.
    Dataset *dataset(const QString &name, QObject *owner, const QString &sql) const;
    // A statement run at once with its parameters, handed over open.
    std::unique_ptr<Dataset> query(const QString &sql, const QVariantMap &params = {}) const;
    // A statement on the one connection.
    Command command(const QString &sql = {}) const;

    QSqlDatabase ADO_DB;

    Dataset *Workers;
    Dataset *Izdel;
    Dataset *Oper;
    Dataset *Vid_oper;
    Dataset *Smena1;
    Dataset *Smena2;
    Dataset *Smena3;
    Dataset *Smena4;
    Dataset *H_Tabel_1;
    Dataset *H_Tabel_2;
    Dataset *H_Tabel_3;

private:
    Dataset *makeDataset(const char *name, const QString &sql);
    QString m_connectionName;
};

} // namespace db
