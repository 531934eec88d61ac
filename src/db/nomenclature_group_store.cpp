/*
 * Manages the classifier's level-2 item groups: listing them, adding, renaming or excluding,
 * deleting, and counting the references to a group. usage() reuses one dataset, created once in
 * the constructor with `&db` as its owner argument. Each call closes it, rebinds it, opens it,
 * reads it and closes it again. Every write is a Command from m_db.command that runs at once.
 */
#include "db/nomenclature_group_store.h"

#include "db/database.h"
#include "db/dataset.h"

namespace db {

namespace {

// One row of three counts, one subquery each, with the same id bound under three names by usage().
const QString kUsage = QStringLiteral(
    "select (select count(gds.*) cnt_gds from cmn_gds_and_srv.gds_and_srv gds "
    "where gds.id_class_item = :id_nom3),"
    "(select count(f.*) cnt_f from accounts_dep.fatigue f where f.id_nom = :id_nom1),"
    "(select count(s.*) cnt_s from accounts_dep.smena s,cmn_gds_and_srv.gds_and_srv gds "
    "where gds.id = s.i_id and gds.id_class_item = :id_nom2)");

} // namespace

NomenclatureGroupStore::NomenclatureGroupStore(Database &db)
    : m_db(db), m_usage(db.dataset(QStringLiteral("item_gds"), &db))
{
    // Set once; usage() never calls setSql again, so its parameter values are overwritten each
    // call rather than dropped.
    m_usage->setSql(kUsage);
}

void NomenclatureGroupStore::keepIncluded(Dataset &groups, bool on)
{
    // The expression is set only when switching on; switching off keeps it but stops applying it.
    if (on)
        groups.setFilter(QStringLiteral("b_excluded=0"));
    groups.setFiltered(on);
}

Dataset *NomenclatureGroupStore::makeGroupList(QObject *owner) const
{
    // s_excl holds 'V' for excluded groups, for display.
    return m_db.dataset(
        QStringLiteral("item"), owner,
        QStringLiteral("select *, case when b_excluded=1  then 'V' else '' end as s_excl "
                       "from cmn_classifier.item where id_level=2 order by s_caption"));
}

namespace {

const QString kAddGroup = QStringLiteral(
    "INSERT INTO cmn_classifier.item(s_caption, b_excluded) VALUES(:name, :excluded)");
const QString kChangeGroup = QStringLiteral(
    "UPDATE cmn_classifier.item SET s_caption=:name, b_excluded=:excluded where id=:id");

} // namespace

void NomenclatureGroupStore::add(const QString &name, bool excluded)
{
    Command write = m_db.command(kAddGroup);
    write.setParam(QStringLiteral("name"), name);
    // The flag is stored as 0 or 1.
    write.setParam(QStringLiteral("excluded"), excluded ? 1 : 0);
    write.exec();
}

void NomenclatureGroupStore::change(int id, const QString &name, bool excluded)
{
    Command write = m_db.command(kChangeGroup);
    write.setParam(QStringLiteral("id"), id);
    write.setParam(QStringLiteral("name"), name);
    write.setParam(QStringLiteral("excluded"), excluded ? 1 : 0);
    write.exec();
}

GroupUsage NomenclatureGroupStore::usage(int id) const
{
    // Closed first because open() does nothing on an open dataset, which would leave the previous
    // id's counts in place.
    m_usage->close();
    for (const char *name : {"id_nom1", "id_nom2", "id_nom3"})
        m_usage->setParam(QString::fromLatin1(name), id);
    m_usage->open();
    // A count that cannot be read gives 0, since an invalid QVariant converts to 0.
    const GroupUsage usage{m_usage->field(QStringLiteral("cnt_gds")).toLongLong(),
                           m_usage->field(QStringLiteral("cnt_f")).toLongLong(),
                           m_usage->field(QStringLiteral("cnt_s")).toLongLong()};
    // Closed again so that no row lingers until the next call.
    m_usage->close();
    return usage;
}

namespace {

const QString kDeleteGroup = QStringLiteral("DELETE FROM cmn_classifier.item WHERE id=:id");

} // namespace

void NomenclatureGroupStore::remove(int id)
{
    Command remove = m_db.command(kDeleteGroup);
    remove.setParam(QStringLiteral("id"), id);
    // Deletes by id without consulting usage(); that check is a separate call.
    remove.exec();
}

} // namespace db
