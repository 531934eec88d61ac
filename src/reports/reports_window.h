#pragma once

#include "platform/form.h"

class QDate;
class QDateEdit;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class RadioGroup;
}

// Reports window: period reports in print preview and the product export.
class TForm18 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm18(Program &program, QWidget *parent = nullptr);

    // The menu's showing for the period from `from` up to, not including, `to`.
    void showForPeriod(const QDate &from, const QDate &to);

    // "Вид продукции": 0 all, 1 finished products, 2 blanks.
    platform::RadioGroup *RadioGroup1;
    QDateEdit *DTPicker1;   // "с": first day of the period
    QDateEdit *DTPicker2;   // "по": the day after the period
    QPushButton *Button4;   // "Отчет по рабочим"
    QPushButton *Button2;   // "Отчет по продукции"
    QPushButton *Button1;   // "Детальный отчет по рабочим"
    QPushButton *Button3;   // "Детальный отчет по продукции"
    QPushButton *Button6;   // spreadsheet export; its caption counts the rows written
    QPushButton *Button5;   // "Выход"

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
