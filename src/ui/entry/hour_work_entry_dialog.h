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

    enum Mode {
        NewRow = 0,    // "Добавить" of the list
        ChangeRow = 1, // "Изменить": the list's current row
    };
    // The list's showings: an empty row of utility work, or the row given
    // (none, from a list without rows, gives empty boxes). True when
    // "Записать" ended the showing: the list then reads its rows again.
    bool showForNew(const HourWorkListDay &day);
    bool showForChange(const std::optional<db::HourWorkRow> &row, const HourWorkListDay &day);

    QGroupBox *GroupBox1; // "Закрыто мастером"
    QLineEdit *Edit1;     // "ФИО", picked from the worker list
    QPushButton *Button3; // "..." beside the worker
    QLineEdit *Edit2;     // "Номенклатура", picked from the groups list
    QPushButton *Button4; // "..." beside the group
    widgets::LookupComboBox *cb_type_work; // the kind: 7777 or 7778
    QLineEdit *Edit6;                      // hours, digits only
    QLineEdit *DBEdit1;                    // the kind's price per hour
    QLineEdit *DBEdit2;                    // the sum
    QCheckBox *CBox1;                      // "Ночные"
    QPushButton *Button1;                  // "Записать"
    QPushButton *Button6;                  // "Выход"

    int NomenclatureId = 0; // 0 while no group is chosen
    int WorkerId = 0;       // 0 while no worker is chosen

    // The kinds with their price per hour and the sum for the hours typed
    // (parameter cnt).
    db::Dataset *type_work;

    // Chooses the kind in the drop-down and moves type_work to it.
    void setKind(const QVariant &kind);

    void Button1Click(); // write the row and its timesheet day
    void Button3Click(); // pick the worker
    void Button4Click(); // pick the nomenclature group
    void Edit6Change();  // the sum follows the hours

private:
    void openKinds();

    db::HourWorkStore &m_store;
    WorkerListDialog &m_workers;
    NomenclatureGroupListDialog &m_groups;
    HourWorkListDay m_day;
    int m_rowId = 0; // the changed row's id; 0 for a new row or an empty list
    // The changed row's version (xmin) when the entry opened; empty when the
    // row no longer held what the list showed.
    QString m_version;
};
