#pragma once

#include "ui/reference/reference_list.h"

#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class Program;
namespace db {
class NomenclatureGroupStore;
}

namespace widgets {
class DataGrid;
}
namespace db {
class Dataset;
}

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
    explicit NomenclatureGroupListDialog(Program &program, QWidget *parent = nullptr);

    // Tag: reference::kMaintenance, or ForHourWork while picking for the utility-work entry.
    static constexpr int ForHourWork = 24;

    // The menu's showing: add, change and delete groups.
    void showForMaintenance();
    // The utility-work entry's showing: groups in use only, narrower, without
    // the mark column; everything is put back afterwards except the search
    // text. Nothing when the list was left without a pick.
    std::optional<PickedGroup> pick();

    widgets::DataGrid *DBGrid1;
    QPushButton *Button2; // "Добавить"
    QPushButton *Button3; // "Изменить"; "Выбрать" while picking
    QPushButton *Button1; // "Удалить"
    QLineEdit *Edit1;     // search by the beginning of the name
    QPushButton *Button4; // "Выход"

    // Level-2 classifier items with their not-in-use mark `s_excl`; every
    // caller opens it before showing the list and closes it after.
    db::Dataset *item;

    static constexpr int kWidth = 585;     // pixels
    static constexpr int kPickWidth = 460; // pixels

    void Button2Click();
    void Button3Click();
    void Button1Click();

private:
    Program *m_program;
    db::NomenclatureGroupStore *m_store;
    // The pick of the current showing.
    std::optional<PickedGroup> m_picked;
};
