#pragma once

#include "platform/form.h"

class Program;
class TDataModule6;

// Print layout of the shift-time timesheet (never shown; serves the preview).
class TForm15 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm15(Program &program, QWidget *parent = nullptr);

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
