#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class LookupComboBox;
}

// Worker editor: name and department of one worker.
class TForm2 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm2(Program *program, QWidget *parent = nullptr);

    // Tag: 1 new worker, 2 change the worker person_id.

    QLineEdit *Edit1;                         // "ФИО"
    platform::LookupComboBox *LCB_department; // "Подразделение"
    platform::LookupComboBox *LCB_staffpos;   // "Должность"
    platform::LookupComboBox *LCB_roles;      // "Роль"
    QPushButton *Button1;                     // "Записать"
    QPushButton *Button2;                     // "Отмена"

    int person_id = 0;

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
