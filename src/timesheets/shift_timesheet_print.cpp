/*
 * Print form of the shift-time timesheet; the constructor only names it and keeps the data module.
 */
#include "app/program.h"
#include "timesheets/shift_timesheet_print.h"

TForm15::TForm15(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form15"));
}
