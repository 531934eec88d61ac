#pragma once

#include "platform/form.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TDataModule6;

namespace platform {
class DataGrid;
class Dataset;
class LookupComboBox;
}

// Monthly timesheet by worker: piecework, utility work, average piece rate or all.
class TForm27 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm27(TDataModule6 *dm, QWidget *parent = nullptr);

    // Tag: 9 piecework (H_Tabel0), 14 utility work (H_Tabel7777), 15 average piece
    // rate (H_Tabel7778), 17 general (H_Tabel_all); the opener sets it with the caption
    // and CurrentDataset.

    // Columns fio, s_night (night flag), d1..d31, f_price, i_time and
    // average_price ("Час (р.)"); the opener hides s_night and average_price by field.
    platform::DataGrid *DBGrid;
    QComboBox *ComboBox1;               // month: position + 1
    platform::LookupComboBox *cb_year;  // year: key and text `year` of q_year
    QPushButton *Button1;               // "Выход"
    QPushButton *Button2;               // "Excel"
    QPushButton *Button5;               // "Обновить"
    QPushButton *Button3;               // "Перестроить"
    QProgressBar *PB;                   // rebuild progress by day

    platform::Dataset *q_year;   // years present in the timesheet table
    platform::Dataset *H_Tabel0;
    platform::Dataset *H_Tabel7777;
    platform::Dataset *H_Tabel7778;
    platform::Dataset *H_Tabel_all;
    // The dataset of the mode; the grid shows it and every handler works on it.
    platform::Dataset *CurrentDataset = nullptr;

    // Month change: reopens the current dataset and the pay totals for the
    // chosen month and year and shows the month's day columns. Runs when the
    // user picks a month or a year, and from the opener before showing.
    void ComboBox1Change();

private:
    TDataModule6 *m_dm;
    // The month's pay totals.
    QLabel *m_averagePieceTotal;   // "Ср. сдел.:"
    QLabel *m_utilityTotal;        // "Хоз. работы:"
    QLabel *m_pieceworkTotal;      // "Сделка:"
    QLabel *m_grandTotal;          // "Итого:"
};
