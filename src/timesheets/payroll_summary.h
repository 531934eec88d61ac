#pragma once

#include "platform/form.h"

class QComboBox;
class QPushButton;
class TDataModule6;

namespace platform {
class DataGrid;
class Dataset;
class LookupComboBox;
}

// Payroll summary: each worker's pay of the month by nomenclature group.
class TForm30 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm30(TDataModule6 *dm, QWidget *parent = nullptr);

    platform::DataGrid *DBGridEh1;
    QPushButton *Button1;               // "Выход"
    QPushButton *Button2;               // "Excel"
    QPushButton *Button5;               // "Обновить"
    QComboBox *ComboBox1;               // month: position + 1
    platform::LookupComboBox *cb_year;  // year: key and text `year` of q_year

    platform::Dataset *H_Tabel;
    // The rows the grid shows, taken whole from H_Tabel when it opens.
    platform::Dataset *H_Tabel_Mem;
    platform::Dataset *q_year;   // years present in the timesheet table

    // Month change: reopens H_Tabel for the chosen month and year. Runs when
    // the user picks a month or a year, and from the opener before showing.
    void ComboBox1Change();

private:
    TDataModule6 *m_dm;
};
