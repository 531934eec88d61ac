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

    enum Mode {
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

    QGroupBox *GroupBox1; // "Закрыто мастером"
    QLineEdit *Edit1;     // "ФИО": the worker picked from the worker list
    QPushButton *Button3; // "..." beside the worker
    QLineEdit *DBEdit1;   // "Сумма (р.)": total amount of painting_temp_sum
    QLineEdit *DBEdit2;   // "Время (ч.)": total hours of painting_temp_sum
    widgets::DataGrid *DBGrid1;
    QPushButton *Button5; // "Добавить"
    QPushButton *Button7; // "Удалить"
    QPushButton *Button1; // "Сохранить"
    QPushButton *Button2; // "Выход"

    // The worker's pending rows and their totals (parameter p_id = WorkerId).
    db::Dataset *painting_temp;
    db::Dataset *painting_temp_sum;

    int WorkerId = 0; // 0 until a worker is picked
    // 1.2 painting operator, 0.7 crew helper; set by the daily sheet.
    double ShareFactor = 0.0;

    // The share operation ("7780" or "7781") of the record "Сохранить" writes.
    int shareOperation() const;

    // The pending list and its totals, closed or read again for WorkerId.
    void closeLists();
    void openLists();

    void FormActivate();
    void Button3Click(); // pick the worker
    void Button5Click(); // add a record's share through the chooser
    void Button7Click(); // remove a pending row
    void Button1Click(); // save the pending rows as one record

private:
    db::ShareStore &m_store;
    WorkerListDialog &m_workers;
    OperationChooserDialog &m_chooser;
    int m_shift = 0; // the sheet's shift and date, of the records shared in
    QDate m_date;
    bool m_saved = false;
    bool m_readOnly = false;
};
