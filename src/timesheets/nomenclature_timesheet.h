#pragma once

#include "platform/form.h"

class QComboBox;
class QDate;
class QPushButton;
class Program;
class TDataModule6;

namespace platform {
class DataGrid;
class Dataset;
}
namespace timesheets {
class MonthSelector;
}

// Monthly utility-work or average-piece-rate timesheet by nomenclature group.
class TForm31 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm31(Program &program, QWidget *parent = nullptr);

    // Tag: the work shown, with its caption and CurrentQuery.
    enum Mode {
        UtilityWork = 7777,      // H_Tabel_7777
        AveragePieceRate = 7778, // H_Tabel_7778
    };

    // The menu's showing of a mode for the month of `today`.
    void showForMode(Mode mode, const QDate &today);

    platform::DataGrid *DBGridEh1;
    QPushButton *Button1;               // "Выход"
    QPushButton *Button2;               // "Excel"
    QPushButton *Button5;               // "Обновить"
    timesheets::MonthSelector *Month;
    QComboBox *ComboBox1; // month: position + 1
    QComboBox *cb_year;   // the years of the timesheet table and the current one

    platform::Dataset *H_Tabel_7777;
    platform::Dataset *H_Tabel_7778;
    platform::Dataset *q_year;   // years present in the timesheet table
    // The query of the mode.
    platform::Dataset *CurrentQuery = nullptr;

    // Month change: reopens the current query for the chosen month and year
    // and marks the weekend and past-the-month day columns. Runs when the user
    // picks a month or a year, and from the opener before showing.
    void ComboBox1Change();

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
