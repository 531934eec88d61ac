#pragma once

#include "ui/reference/reference_list.h"

#include <QString>

#include <optional>

class OperationKindEditorDialog;
namespace db {
class Dataset;
class OperationKindStore;
} // namespace db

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
    OperationKindListDialog(db::OperationKindStore &store, OperationKindEditorDialog &editor,
                            QWidget *parent = nullptr);

    // The menu's showing: add, rename and delete kinds, with the search of
    // an earlier pick switched off.
    void showForMaintenance();
    // The operation editor's showing: reserved kinds are refused and the list
    // stays open; afterwards the search box is hidden again. Nothing when the
    // list was left without a pick.
    std::optional<PickedKind> pick();

private slots:
    void addKind();
    // "Изменить" or "Выбрать", and a double click on a row.
    void changeOrPickKind();
    void removeKind();

private:
    // The list's Tag while shown.
    enum class Mode {
        Maintenance = reference::kMaintenance,
        PickForOperation = 1, // the operation editor's kind
    };

    // The current kind is a reserved one (utility work, average piece rate).
    bool currentIsReserved() const;
    // Reads the kinds afresh; the first row is current.
    void reopenList();

    db::OperationKindStore *m_store;
    OperationKindEditorDialog *m_editor;
    db::Dataset *m_kinds;
    // The pick of the current showing.
    std::optional<PickedKind> m_picked;
};
