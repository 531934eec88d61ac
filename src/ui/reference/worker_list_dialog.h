#pragma once

#include "ui/reference/reference_list.h"

#include <QString>

#include <optional>

class HoursDialog;
class WorkerEditorDialog;
namespace db {
class Dataset;
class WorkerStore;
} // namespace db

// The worker a pick hands back to its caller.
struct PickedWorker
{
    int id = 0;
    QString name;  // fio trimmed of surrounding blanks
    int hours = 0; // the helper's hours; 0 for the other purposes
};

// Worker list; also picks a worker for the entry windows.
class WorkerListDialog : public reference::ReferenceList
{
    Q_OBJECT

public:
    WorkerListDialog(db::WorkerStore &store, WorkerEditorDialog &editor, HoursDialog &hours,
                     QWidget *parent = nullptr);

    // What a pick is for; its value is the list's Tag while it picks
    // (reference::kMaintenance from the menu).
    enum class Purpose {
        Record = 1,    // the record editor's worker
        Helper = 11,   // a helper worker of a record, with the hours
        HourWork = 24, // the utility-work entry
        Share = 33,    // the painting operator or crew helper
    };

    // The menu's showing: add, change and delete workers; the search box keeps
    // its text and filter from the last showing.
    void showForMaintenance();
    // A caller's showing for a pick: "Выбрать" as the default button, an empty
    // search box. The helper-worker pick leaves "Добавить" as the last showing
    // left it, and closes only once the hours were given. Nothing when the
    // list was left without a pick.
    std::optional<PickedWorker> pick(Purpose purpose);

private slots:
    void addWorker();
    // "Изменить" or "Выбрать", and a double click on a row.
    void changeOrPickWorker();
    void removeWorker();

private:
    // The mode-0 change of the current worker in the editor.
    void changeCurrent();
    // The picked helper with the hours asked; nothing when no hours were given.
    std::optional<PickedWorker> pickHelper();

    db::WorkerStore *m_store;
    WorkerEditorDialog *m_editor;
    HoursDialog *m_hoursDialog;
    db::Dataset *m_workers;
    // The pick of the current showing; emptied each time the list is shown.
    std::optional<PickedWorker> m_picked;
};
