/*
 * Each of the four period-report layout forms records the program and its data module and takes
 * its own object name. These constructors build no widgets and bind no dataset themselves.
 */
#include "app/program.h"
#include "reports/report_layouts.h"

TForm16::TForm16(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form16"));
}

TForm17::TForm17(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form17"));
}

TForm20::TForm20(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form20"));
}

TForm21::TForm21(Program &program, QWidget *parent)
    : platform::Form(parent)
    , m_program(&program)
    , m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form21"));
}
