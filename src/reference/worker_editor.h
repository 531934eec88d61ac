#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class QWheelEvent;
class Program;
class TDataModule6;

namespace platform {
class Dataset;
class LookupComboBox;
} // namespace platform

// Worker editor: name and department of one worker.
class TForm2 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm2(Program &program, QWidget *parent = nullptr);

    // Tag: 1 new worker, 2 change the worker person_id.

    QLineEdit *Edit1;                         // "ФИО"
    platform::LookupComboBox *LCB_department; // "Подразделение"
    platform::LookupComboBox *LCB_staffpos;   // "Должность"
    platform::LookupComboBox *LCB_roles;      // "Роль"
    QPushButton *Button1;                     // "Записать"
    QPushButton *Button2;                     // "Отмена"

    int person_id = 0;

    // Whole tables behind the lookups, read-only.
    platform::Dataset *staffpos;
    platform::Dataset *roles;
    platform::Dataset *department;

    // Reads the lookup tables afresh; the lookups keep their choices.
    void reopenLookups();

    void Button1Click();

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the focused lookup one entry per wheel step, as the arrow keys do.
    void wheelToFocusedLookup(QWheelEvent *event);

    Program *m_program;
    TDataModule6 *m_dm;
};
