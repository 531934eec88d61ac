#pragma once

#include "ui/reference/reference_list.h"

#include <QString>

#include <optional>

class NomenclatureGroupEditorDialog;
namespace db {
class Dataset;
class NomenclatureGroupStore;
} // namespace db

// The nomenclature group a pick hands back to the utility-work entry.
struct PickedGroup
{
    int id = 0;
    QString caption; // s_caption as stored, untrimmed
};

// Nomenclature groups list; also picks a group in use for the utility-work entry.
class NomenclatureGroupListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    NomenclatureGroupListDialog(db::NomenclatureGroupStore &store,
                                NomenclatureGroupEditorDialog &editor, QWidget *parent = nullptr);

    // The menu's showing: add, change and delete groups.
    void showForMaintenance();
    // The utility-work entry's showing: groups in use only, narrower, without
    // the mark column; everything is put back afterwards except the search
    // text. Nothing when the list was left without a pick.
    std::optional<PickedGroup> pick();

    static constexpr int kWidth = 585;     // pixels
    static constexpr int kPickWidth = 460; // pixels

private slots:
    void addGroup();
    // "Изменить" or "Выбрать", and a double click on a row.
    void changeOrPickGroup();
    void removeGroup();

private:
    // The list's Tag while shown.
    enum class Mode {
        Maintenance = reference::kMaintenance,
        PickForHourWork = 24, // the utility-work entry's group
    };

    db::NomenclatureGroupStore *m_store;
    NomenclatureGroupEditorDialog *m_editor;
    // Level-2 classifier items with their not-in-use mark `s_excl`; open while
    // the list is shown.
    db::Dataset *m_groups;
    // The pick of the current showing.
    std::optional<PickedGroup> m_picked;
};
