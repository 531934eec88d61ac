#pragma once

#include "platform/form.h"

class QCheckBox;
class QDate;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
class Dataset;
}

// Production record editor with the helper workers of the record.
class TForm11 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm11(Program &program, QWidget *parent = nullptr);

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
    void showForRecord(const platform::Dataset &record, Mode mode);

    QGroupBox *GroupBox1;   // "Закрыто мастером"
    QLineEdit *Edit1;       // "ФИО": worker name, set by the worker list
    QPushButton *Button3;   // "..." beside the worker
    QLineEdit *Edit2;       // "Операция": mark; kind; product kind
    QPushButton *Button4;   // "..." beside the operation
    QLineEdit *Edit3;       // "Кол-во", digits only
    QLineEdit *Edit6;       // "Время", whole hours, digits only
    QLabel *Label6;         // "Цвет", the label of Edit5
    QLineEdit *Edit5;       // colour number, digits only; painting operations only
    QDateEdit *DTimeP;      // "Дата"
    QLineEdit *Edit4;       // "Брак", digits only
    QLineEdit *Edit8;       // "Цена база": the operation's lowest price
    QLineEdit *Edit7;       // "Цена итог": the final price
    QLineEdit *Edit9;       // "Сумма": quantity x final price

    // Helper workers of the written record.
    platform::DataGrid *DBGrid1;
    QCheckBox *CheckBox1;   // "Подсобные рабочие"
    QPushButton *Button5;   // "Добавить"
    QPushButton *Button7;   // "Удалить"
    QPushButton *Button6;   // "Сохранить"

    QPushButton *Button1;   // "Запись"
    QPushButton *Button8;   // "Новый"
    QPushButton *Button2;   // "Выход"

    // Pending helper workers of the record `RecordId` (parameter s_id).
    platform::Dataset *person;

    // The id the last insert from this window returned; 0 for a new record.
    // Keys the pending helper workers.
    int RecordId = 0;
    double FinalPrice = 0.0;   // roubles per piece, written to smena.cena
    int WorkerId = 0;
    int ProductId = 0;
    int OperationId = 0;
    int ProductKind = 0;       // oper.naimen: 0 finished product, otherwise blanks

    // Written by the worker list when it picks a helper worker.
    int HelperWorkerId = 0;
    double HelperHours = 0.0;  // hours
    double HelperRate = 0.0;   // roubles per hour

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
