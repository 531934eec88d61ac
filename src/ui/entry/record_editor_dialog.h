#pragma once

#include "db/dataset.h"
#include "ui/widgets/form.h"

#include <QDate>
#include <QSqlDatabase>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Program;
namespace db {
class Database;
}

namespace widgets {
class DataGrid;
}

namespace entry {

// What makes two production records the same entry: a second record with all
// of these is refused.
struct RecordIdentity
{
    int workerId = 0;
    int operationId = 0;
    int productId = 0;
    QDate date;
    int shift = 0;
    int colour = 0;
};

// Takes the lock of one identity inside the caller's db::Transaction; it
// is held until that transaction ends, so the duplicate check and the write of
// two workstations entering the same record cannot interleave. Take it before
// any other lock of the action.
void lockRecordIdentity(QSqlDatabase db, const RecordIdentity &identity);

// Records of the identity other than `exceptId` (0: every one).
int countRecords(QSqlDatabase db, const RecordIdentity &identity, int exceptId);

} // namespace entry

// Production record editor with the helper workers of the record.
class RecordEditorDialog : public widgets::Form
{
    Q_OBJECT

public:
    explicit RecordEditorDialog(Program &program, QWidget *parent = nullptr);

    // Tag: what the showing does with the record.
    enum Mode {
        NoMode = 0,
        NewRecord = 1,
        ChangeRecord = 2, // the daily sheet's current record
        CopyRecord = 3,   // a new record prefilled from the current one
    };

    // "Добавить" of the daily sheet: an empty record of `date`.
    void showForNew(const QDate &date);
    // "Изменить" and "Копия": the editor filled from the current record of
    // `record` (a shift dataset). A copy leaves the mode at NoMode afterwards.
    void showForRecord(const db::Dataset &record, Mode mode);

    QGroupBox *GroupBox1; // "Закрыто мастером"
    QLineEdit *Edit1;     // "ФИО": worker name, picked from the worker list
    QPushButton *Button3; // "..." beside the worker
    QLineEdit *Edit2;     // "Операция": mark; kind; product kind
    QPushButton *Button4; // "..." beside the operation
    QLineEdit *Edit3;     // "Кол-во", digits only
    QLineEdit *Edit6;     // "Время", whole hours, digits only
    QLabel *Label6;       // "Цвет", the label of Edit5
    QLineEdit *Edit5;     // colour number, digits only; painting operations only
    QDateEdit *DTimeP;    // "Дата"
    QLineEdit *Edit4;     // "Брак", digits only
    QLineEdit *Edit8;     // "Цена база": the operation's lowest price
    QLineEdit *Edit7;     // "Цена итог": the final price
    QLineEdit *Edit9;     // "Сумма": quantity x final price

    // Helper workers of the written record.
    widgets::DataGrid *DBGrid1;
    QCheckBox *CheckBox1; // "Подсобные рабочие"
    QPushButton *Button5; // "Добавить"
    QPushButton *Button7; // "Удалить"
    QPushButton *Button6; // "Сохранить"

    QPushButton *Button1; // "Запись"
    QPushButton *Button8; // "Новый"
    QPushButton *Button2; // "Выход"

    // Pending helper workers of the editing keyed PendingKey (parameter s_id).
    db::Dataset *person;
    // Runs the insert of a new record and returns its id as cur_id.
    db::Dataset *ins_smena;
    // The update of a record, the helpers' records and the removal of pending rows.
    db::Command SmenaIU;
    // The insert of a pending helper.
    db::Command ins_person;

    // The id the last insert from this window returned; 0 for a new record.
    int RecordId = 0;
    // Keys the pending helpers (accounts_dep.person_temp.id_smena) of the
    // current editing; 0 until a record is written. A written new record or
    // copy uses its own id; a changed record gets a negative key of its own,
    // drawn once per editing, so that two workstations changing the same
    // record never see or discard each other's helpers.
    int PendingKey = 0;
    double FinalPrice = 0.0; // roubles per piece, written to smena.cena
    int WorkerId = 0;
    int ProductId = 0;
    int OperationId = 0;
    int Colour = 0; // smena.color of the written record

    // The helper worker last picked, with the hours given.
    int HelperWorkerId = 0;
    double HelperHours = 0.0; // hours
    double HelperRate = 0.0;  // roubles per hour

    // Event handlers.
    void FormActivate();
    void Button1Click(); // "Запись"
    void Button8Click(); // "Новый"
    void Button3Click(); // worker picker
    void Button4Click(); // operation picker
    void Edit3Exit();
    void Edit6Exit();
    // True when the record's time refuses the helper box (the box stays off).
    bool CheckBox1MouseDown();
    void CheckBox1Click();
    void Button5Click(); // add a helper
    void Button7Click(); // remove a helper
    void Button6Click(); // save the helpers
    void FormClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An empty entry for a new record: boxes, helper list, caption, mode and keys.
    void clearForNewRecord();
    // The first empty required box, or nullptr when the record is complete.
    QLineEdit *firstEmptyField() const;
    void applyColourRule();
    void recompute();
    void setEntryEnabled(bool enabled);
    void setHelperPanelEnabled(bool enabled);
    // The helpers' records and the removal of their pending rows, in one
    // transaction; then the window closes unless `keepOpen`.
    void saveHelpers(bool keepOpen);
    void discardPendingHelpers();
    void reopenPerson();

    Program *m_program;
    db::Database *m_dm;
    // The record a change writes: the sheet's current record when the editor opened.
    int m_changedId = 0;
    // The changed record's version (xmin) when the editor opened; empty when
    // the row no longer held what the sheet showed.
    QString m_version;
};
