#include "timesheets/shift_timesheet_print.h"

TForm15::TForm15(TDataModule6 *dm, QWidget *parent)
    : platform::Form(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Form15"));
}
