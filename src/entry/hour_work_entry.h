#pragma once

#include "platform/form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class LookupComboBox;
}

// Entry of one utility-work or average-piece-rate row (worker, group, kind, hours).
class TForm24 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm24(Program &program, QWidget *parent = nullptr);

    // Tag: 0 new row, 1 change the list's current row.

    QGroupBox *GroupBox1;                   // "Закрыто мастером"
    QLineEdit *Edit1;                       // "ФИО", set by the worker list
    QPushButton *Button3;                   // "..." beside the worker
    QLineEdit *Edit2;                       // "Номенклатура", set by the groups list
    QPushButton *Button4;                   // "..." beside the group
    platform::LookupComboBox *cb_type_work; // the kind: 7777 or 7778
    QLineEdit *Edit6;                       // hours, digits only
    QLineEdit *DBEdit1;                     // the kind's price per hour
    QLineEdit *DBEdit2;                     // the sum
    QCheckBox *CBox1;                       // "Ночные"
    QPushButton *Button1;                   // "Записать"
    QPushButton *Button6;                   // "Выход"

    int NomenclatureId = 0;   // 0 while no group is chosen
    int WorkerId = 0;         // 0 while no worker is chosen

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
