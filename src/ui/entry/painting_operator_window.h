#pragma once

#include "ui/widgets/form.h"

#include <QDate>

class QGroupBox;
class QLineEdit;
class QPushButton;
class OperationChooserDialog;
class WorkerListDialog;
namespace db {
class Dataset;
class ShareStore;
} // namespace db
namespace widgets {
class DataGrid;
}

// Painting operator and crew helper: a worker's share of the day's records.
class PaintingOperatorWindow : public widgets::Form
{
    Q_OBJECT

public:
    PaintingOperatorWindow(db::ShareStore &store, WorkerListDialog &workers,
                           OperationChooserDialog &chooser, QWidget *parent = nullptr);

    enum class Mode {
        Painting,   // "Покраска": 1.2 of the record's pay, operation 7780
        CrewHelper, // "Бригада": 0.7 of the record's pay, operation 7781
    };
    // The daily sheet's showing for a mode, on its shift and date: no worker,
    // empty lists. Pending rows not saved are discarded when the window
    // closes, however it closes. True when a share record was written.
    bool showForShare(Mode mode, int shift, const QDate &date);

    // The read-only role looks at a worker's pending list and writes nothing:
    // "Добавить", "Удалить" and "Сохранить" are off and refuse, and neither
    // the pick nor the close removes pending rows.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    // What the chooser of the day's records adds a pending row for.
    int workerId() const { return m_workerId; } // 0 until a worker is picked
    QString workerName() const;
    double shareFactor() const { return m_shareFactor; }
    // The pending list and its totals, closed or read again for the worker.
    void closeLists();
    void openLists();

private slots:
    void activate();
    void pickWorker();
    void addShare(); // a record's share through the chooser
    void deletePendingRow();
    void saveShare(); // the pending rows as one record

private:
    // The share operation ("7780" or "7781") of the record "Сохранить" writes.
    int shareOperation() const;

    QGroupBox *m_fieldsBox;      // "Закрыто мастером"
    QLineEdit *m_workerEdit;     // "ФИО": the worker picked from the worker list
    QPushButton *m_workerButton; // "..." beside the worker
    QLineEdit *m_amountEdit;     // "Сумма (р.)": total amount of the pending rows
    QLineEdit *m_hoursEdit;      // "Время (ч.)": total hours of the pending rows
    widgets::DataGrid *m_grid;
    QPushButton *m_addButton;    // "Добавить"
    QPushButton *m_deleteButton; // "Удалить"
    QPushButton *m_saveButton;   // "Сохранить"
    QPushButton *m_exitButton;   // "Выход"
    // The worker's pending rows and their totals (parameter p_id = the worker).
    db::Dataset *m_pendingRows;
    db::Dataset *m_pendingTotals;

    int m_workerId = 0; // 0 until a worker is picked
    // 1.2 painting operator, 0.7 crew helper, by the mode.
    double m_shareFactor = 0.0;

    db::ShareStore &m_store;
    WorkerListDialog &m_workers;
    OperationChooserDialog &m_chooser;
    int m_shift = 0; // the sheet's shift and date, of the records shared in
    QDate m_date;
    bool m_saved = false;
    bool m_readOnly = false;
};
