#pragma once

#include "platform/form.h"

class Program;
class TDataModule6;

// Print layout of "Отчет по рабочим" (never shown; serves the preview).
class TForm16 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm16(Program &program, QWidget *parent = nullptr);

private:
    Program *m_program;
    TDataModule6 *m_dm;
};

// Print layout of "Отчет по продукции" (never shown; serves the preview).
class TForm17 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm17(Program &program, QWidget *parent = nullptr);

private:
    Program *m_program;
    TDataModule6 *m_dm;
};

// Print layout of "Детальный отчет по рабочим" (never shown; serves the preview).
class TForm20 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm20(Program &program, QWidget *parent = nullptr);

private:
    Program *m_program;
    TDataModule6 *m_dm;
};

// Print layout of "Детальный отчет по продукции" (never shown; serves the preview).
class TForm21 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm21(Program &program, QWidget *parent = nullptr);

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
