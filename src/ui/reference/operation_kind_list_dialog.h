#pragma once

#include "ui/reference/reference_list.h"

#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class Program;
namespace db {
class Dataset;
class OperationKindStore;
} // namespace db

namespace widgets {
class DataGrid;
}

// The operation kind a pick hands back to the operation editor.
struct PickedKind
{
    int id = 0;
    QString name; // trimmed
};

// Operation kinds list; also picks a kind for the operation editor.
class OperationKindListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    explicit OperationKindListDialog(Program &program, QWidget *parent = nullptr);

    // Tag: reference::kMaintenance, or ForOperation while picking for the operation editor.
    static constexpr int ForOperation = 1;

    // The menu's showing: add, rename and delete kinds, with the search of
    // an earlier pick switched off.
    void showForMaintenance();
    // The operation editor's showing: reserved kinds are refused and the list
    // stays open; afterwards the search box is hidden again. Nothing when the
    // list was left without a pick.
    std::optional<PickedKind> pick();

    widgets::DataGrid *DBGrid1;
    QLineEdit *Edit1;     // search by the beginning of the name; shown while picking
    QPushButton *Button1; // "Добавить"
    QPushButton *Button2; // "Изменить"; "Выбрать" while picking
    QPushButton *Button3; // "Удалить"
    QPushButton *Button4; // "Выход"

    void Button1Click();
    void Button2Click();
    void Button3Click();

private:
    // The current kind is a reserved one (utility work, average piece rate).
    bool currentIsReserved() const;

    Program *m_program;
    db::OperationKindStore *m_store;
    db::Dataset *m_kinds;
    // The pick of the current showing.
    std::optional<PickedKind> m_picked;
};
