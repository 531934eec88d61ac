#pragma once

#include <QString>

class QObject;

namespace db {

class Database;
class Dataset;

// How much of a nomenclature group is in use.
struct GroupUsage
{
    qint64 goods = 0;    // goods of the group
    qint64 hourRows = 0; // utility-work rows naming it
    qint64 records = 0;  // production records of its goods
};

// The nomenclature groups (level-2 items of cmn_classifier.item) as their list
// and editor keep them. Statements the server rejects throw db::SqlError.
class NomenclatureGroupStore
{
public:
    explicit NomenclatureGroupStore(Database &db);

    // The list's rows in name order with their not-in-use mark `s_excl`
    // ('V' or ''), owned by `owner`, closed.
    Dataset *makeGroupList(QObject *owner) const;
    // Keeps that list to the groups not excluded (on) or lists every group.
    static void keepIncluded(Dataset &groups, bool on);

    // `excluded` is the not-in-use mark.
    void add(const QString &name, bool excluded);
    void change(int id, const QString &name, bool excluded);
    GroupUsage usage(int id) const;
    void remove(int id);

private:
    Database &m_db;
    // The usage counts; a dataset of the store so it is prepared once.
    Dataset *m_usage;
};

} // namespace db
