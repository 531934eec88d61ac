#pragma once

#include "platform/dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <array>

// "mark; kind; product kind": how an operation is described in the record
// editor's operation box. Product kind 0 is a finished product, any other blanks.
QString operationDescription(const QString &marka, const QString &vid, int naimen);

// The data module: the one connection and the datasets and commands that
// every window shares.
class TDataModule6 : public QObject
{
    Q_OBJECT

public:
    explicit TDataModule6(QObject *parent = nullptr);
    ~TDataModule6() override;

    // Closes the connection, assigns the connection string and opens it again.
    // False (with the driver's text in *error) when it cannot be opened.
    bool openConnection(const QString &connectionString, QString *error = nullptr);

    // Shows `message` under "Ошибка" and answers true when the statement's
    // `cnt` is above 0 (a duplicate).
    bool CheckCount(const QString &sql, const QVariantMap &params = {},
                    const QString &message = {});

    // The shift dataset of a shift number; anything but 2, 3, 4 means shift 1.
    platform::Dataset *shiftDataset(int smena) const;
    // The four shift datasets, shift 1 first.
    std::array<platform::Dataset *, 4> shiftDatasets() const;

    // A dataset of a window, on the one connection, owned by `owner`.
    platform::Dataset *dataset(const QString &name, QObject *owner) const;
    // A statement on the one connection.
    platform::Command command(const QString &sql = {}) const;

    QSqlDatabase ADO_DB;

    platform::Dataset *Workers;
    platform::Dataset *Izdel;
    platform::Dataset *Oper;
    platform::Dataset *Vid_oper;
    platform::Dataset *Smena1;
    platform::Dataset *Smena2;
    platform::Dataset *Smena3;
    platform::Dataset *Smena4;
    platform::Dataset *H_Tabel_1;
    platform::Dataset *H_Tabel_2;
    platform::Dataset *H_Tabel_3;
    platform::Dataset *Control;

    // General-purpose commands: the caller sets the statement and its parameters.
    platform::Command DelSmena;
    platform::Command SQL_exec;
    platform::Command Oper_ed;
    platform::Command Oper_del;

private:
    platform::Dataset *makeDataset(const char *name, const QString &sql);
    QString m_connectionName;
};
