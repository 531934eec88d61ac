#pragma once

#include "platform/form.h"

class QCheckBox;
class QDateEdit;
class QPushButton;
class TDataModule6;

namespace platform {
class DataGrid;
}

// The day's utility-work and average-piece-rate rows, opened from the daily sheet.
class TForm25 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm25(TDataModule6 *dm, QWidget *parent = nullptr);

    platform::DataGrid *DBGrid1;
    QPushButton *Button5;   // "Добавить"
    QPushButton *Button6;   // "Изменить"
    QPushButton *Button7;   // "Удалить"
    QPushButton *Button1;   // "Расчитать ср.сд."
    QDateEdit *DTPcker1;    // the day shown; set by the daily sheet
    QCheckBox *CBox1;       // "Выходной": prices of new rows are doubled
    QPushButton *Button8;   // "Выход"

private:
    TDataModule6 *m_dm;
};
