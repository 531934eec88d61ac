#pragma once

#include "db/record_store.h"
#include "ui/widgets/form.h"

#include <QDate>

#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class OperationListDialog;
class WorkerListDialog;
namespace db {
class Database;
class Dataset;
} // namespace db

namespace widgets {
class DataGrid;
}

// Production record editor with the helper workers of the record.
class RecordEditorDialog : public widgets::Form
{
    Q_OBJECT

public:
    RecordEditorDialog(db::RecordStore &records, db::Database &database, WorkerListDialog &workers,
                       OperationListDialog &operations, QWidget *parent = nullptr);

    // What the showing does with the record.
    enum class Mode {
        None,
        NewRecord,
        ChangeRecord, // the daily sheet's current record
        CopyRecord,   // a new record prefilled from the current one
    };

    // The daily sheet's day a record is written for.
    struct SheetDay
    {
        QDate date;
        int shift = 1;
        bool dayOff = false;
    };

    // "Добавить" of the daily sheet: an empty record of the day. True when
    // the showing wrote anything.
    bool showForNew(const SheetDay &day);
    // "Изменить" and "Копия": the editor filled from the sheet's current
    // record. A copy leaves the mode at None afterwards.
    bool showForRecord(const db::ListedRecord &record, Mode mode, const SheetDay &day);

    // Called whenever the sheet's records changed under the open editor
    // (a record or helpers written, a record found changed meanwhile).
    void setSheetRefresh(std::function<void()> refresh) { m_sheetRefresh = std::move(refresh); }

    // What the current editing holds, for those who check it.
    Mode mode() const { return m_mode; }
    int writtenRecordId() const { return m_recordId; }
    int pendingKey() const { return m_pendingKey; }
    int workerId() const { return m_workerId; }
    int productId() const { return m_productId; }
    int operationId() const { return m_operationId; }
    double finalPrice() const { return m_finalPrice; }
    double helperRate() const { return m_helperRate; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void activate();
    void saveRecord();          // "Запись"
    void startNewRecord();      // "Новый"
    void pickWorker();          // "..." beside the worker
    void pickOperation();       // "..." beside the operation
    void addHelper();           // "Добавить"
    void removeHelper();        // "Удалить"
    void saveHelpersAndClose(); // "Сохранить"
    void checkHelpersBox();     // the helper box reached from the keyboard
    void discardOnClose();

private:
    // An empty entry for a new record: boxes, helper list, caption, mode and keys.
    void clearForNewRecord();
    // The first empty required box, or nullptr when the record is complete.
    QLineEdit *firstEmptyField() const;
    // The record the boxes hold, or nothing after telling what refuses it.
    std::optional<db::ProductionRecord> recordFromForm();
    // True when the record's time refuses the helper box (the box stays off).
    bool refuseHelpersWithoutTime();
    void applyColourRule();
    void recompute();
    void setEntryEnabled(bool enabled);
    void setHelperPanelEnabled(bool enabled);
    // The helpers' records and the removal of their pending rows, in one
    // transaction; then the window closes unless `keepOpen`.
    void saveHelpers(bool keepOpen);
    void discardPendingHelpers();
    void reopenHelpers();
    void refreshSheet();
    bool runShowing();

    db::RecordStore &m_records;
    db::Database &m_database;
    WorkerListDialog &m_workers;
    OperationListDialog &m_operations;
    std::function<void()> m_sheetRefresh;

    QGroupBox *m_entryGroup;        // "Закрыто мастером"
    QLineEdit *m_workerEdit;        // "ФИО": picked from the worker list
    QPushButton *m_workerButton;    // "..." beside the worker
    QLineEdit *m_operationEdit;     // "Операция": mark; kind; product kind
    QPushButton *m_operationButton; // "..." beside the operation
    QLineEdit *m_quantityEdit;      // "Кол-во", digits only
    QLineEdit *m_hoursEdit;         // "Время", whole hours, digits only
    QLabel *m_colourLabel;          // "Цвет"
    QLineEdit *m_colourEdit;        // colour number, digits only; painting operations only
    QDateEdit *m_dateEdit;          // "Дата"
    QLineEdit *m_rejectsEdit;       // "Брак", digits only
    QLineEdit *m_basePriceEdit;     // "Цена база": the operation's lowest price
    QLineEdit *m_finalPriceEdit;    // "Цена итог"
    QLineEdit *m_sumEdit;           // "Сумма": quantity x final price
    widgets::DataGrid *m_helpersGrid;
    QCheckBox *m_helpersBox;           // "Подсобные рабочие"
    QPushButton *m_addHelperButton;    // "Добавить"
    QPushButton *m_removeHelperButton; // "Удалить"
    QPushButton *m_saveHelpersButton;  // "Сохранить"
    QPushButton *m_writeButton;        // "Запись"
    QPushButton *m_newButton;          // "Новый"
    QPushButton *m_exitButton;         // "Выход"

    // Pending helper workers of the editing keyed m_pendingKey (parameter s_id).
    db::Dataset *m_helpers;

    Mode m_mode = Mode::None;
    SheetDay m_day;
    // The operation of the sheet's record a change or copy started from.
    int m_listedOperationId = 0;
    bool m_wroteSomething = false;
    // The id the last insert from this window returned; 0 for a new record.
    int m_recordId = 0;
    // Keys the pending helpers (accounts_dep.person_temp.id_smena) of the
    // current editing; 0 until a record is written. A written new record or
    // copy uses its own id; a changed record gets a negative key of its own,
    // drawn once per editing, so that two workstations changing the same
    // record never see or discard each other's helpers.
    int m_pendingKey = 0;
    double m_finalPrice = 0.0; // roubles per piece, written to smena.cena
    int m_workerId = 0;
    int m_productId = 0;
    int m_operationId = 0;
    int m_colour = 0; // smena.color of the written record

    // The helper worker last picked, with the hours given.
    int m_helperWorkerId = 0;
    double m_helperHours = 0.0; // hours
    double m_helperRate = 0.0;  // roubles per hour

    // The record a change writes: the sheet's current record when the editor opened.
    int m_changedId = 0;
    // The changed record's version (xmin) when the editor opened; empty when
    // the row no longer held what the sheet showed.
    QString m_version;
};
