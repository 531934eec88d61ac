#pragma once

#include "ui/widgets/form.h"

#include <QDate>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class NomenclatureGroupListDialog;
class WorkerListDialog;
namespace db {
class Dataset;
class HourWorkStore;
struct HourWorkRow;
} // namespace db
namespace widgets {
class LookupComboBox;
}

// The day the hour-work list shows, which the entry writes its row for.
struct HourWorkListDay
{
    QDate date;
    bool dayOff = false; // "Выходной": the price is doubled
    int shift = 1;       // written into new rows
};

// Entry of one utility-work or average-piece-rate row (worker, group, kind, hours).
class HourWorkEntryDialog : public widgets::Form
{
    Q_OBJECT

public:
    HourWorkEntryDialog(db::HourWorkStore &store, WorkerListDialog &workers,
                        NomenclatureGroupListDialog &groups, QWidget *parent = nullptr);

    enum class Mode {
        NewRow,    // "Добавить" of the list
        ChangeRow, // "Изменить": the list's current row
    };
    // The list's showings: an empty row of utility work, or the row given
    // (none, from a list without rows, gives empty boxes). True when
    // "Записать" ended the showing: the list then reads its rows again.
    bool showForNew(const HourWorkListDay &day);
    bool showForChange(const std::optional<db::HourWorkRow> &row, const HourWorkListDay &day);
    Mode mode() const { return m_mode; }

private slots:
    void saveRow(); // the row and its timesheet day
    void pickWorker();
    void pickGroup();
    void hoursChanged(); // the sum follows the hours

private:
    void openKinds();
    // Chooses the kind in the drop-down and moves the kinds list to it.
    void setKind(const QVariant &kind);

    QGroupBox *m_fieldsBox;             // "Закрыто мастером"
    QLineEdit *m_workerEdit;            // "ФИО", picked from the worker list
    QPushButton *m_workerButton;        // "..." beside the worker
    QLineEdit *m_groupEdit;             // "Номенклатура", picked from the groups list
    QPushButton *m_groupButton;         // "..." beside the group
    widgets::LookupComboBox *m_kindBox; // the kind: 7777 or 7778
    QLineEdit *m_hoursEdit;             // digits only
    QLineEdit *m_priceEdit;             // the kind's price per hour
    QLineEdit *m_sumEdit;               // the sum for the hours
    QCheckBox *m_nightBox;              // "Ночные"
    QPushButton *m_saveButton;          // "Записать"
    QPushButton *m_exitButton;          // "Выход"
    // The kinds with their price per hour and the sum for the hours typed
    // (parameter cnt).
    db::Dataset *m_kinds;

    Mode m_mode = Mode::NewRow;
    int m_groupId = 0;  // 0 while no group is chosen
    int m_workerId = 0; // 0 while no worker is chosen

    db::HourWorkStore &m_store;
    WorkerListDialog &m_workers;
    NomenclatureGroupListDialog &m_groups;
    HourWorkListDay m_day;
    int m_rowId = 0; // the changed row's id; 0 for a new row or an empty list
    // The changed row's version (xmin) when the entry opened; empty when the
    // row no longer held what the list showed.
    QString m_version;
};
