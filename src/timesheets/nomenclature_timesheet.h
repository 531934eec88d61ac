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

// Monthly utility-work or average-piece-rate timesheet by nomenclature group.
class TForm31 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm31(TDataModule6 *dm, QWidget *parent = nullptr);

    // Tag: 7777 utility work (H_Tabel_7777), 7778 average piece rate (H_Tabel_7778);
    // the opener sets it with the caption and CurrentQuery.

    platform::DataGrid *DBGridEh1;
    QPushButton *Button1;               // "Выход"
    QPushButton *Button2;               // "Excel"
    QPushButton *Button5;               // "Обновить"
    QComboBox *ComboBox1;               // month: position + 1
    platform::LookupComboBox *cb_year;  // year: key and text `year` of q_year

    platform::Dataset *H_Tabel_7777;
    platform::Dataset *H_Tabel_7778;
    // The rows the grid shows, taken whole from CurrentQuery when it opens.
    platform::Dataset *H_Tabel_Eh;
    platform::Dataset *q_year;   // years present in the timesheet table
    // The query of the mode.
    platform::Dataset *CurrentQuery = nullptr;

    // Month change: reopens the current query for the chosen month and year
    // and marks the weekend and past-the-month day columns. Runs when the user
    // picks a month or a year, and from the opener before showing.
    void ComboBox1Change();

private:
    TDataModule6 *m_dm;
};
