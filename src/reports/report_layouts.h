#pragma once

#include "platform/form.h"

class TDataModule6;

// Print layout of "Отчет по рабочим" (never shown; serves the preview).
class TForm16 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm16(TDataModule6 *dm, QWidget *parent = nullptr);

private:
    TDataModule6 *m_dm;
};

// Print layout of "Отчет по продукции" (never shown; serves the preview).
class TForm17 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm17(TDataModule6 *dm, QWidget *parent = nullptr);

private:
    TDataModule6 *m_dm;
};

// Print layout of "Детальный отчет по рабочим" (never shown; serves the preview).
class TForm20 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm20(TDataModule6 *dm, QWidget *parent = nullptr);

private:
    TDataModule6 *m_dm;
};

// Print layout of "Детальный отчет по продукции" (never shown; serves the preview).
class TForm21 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm21(TDataModule6 *dm, QWidget *parent = nullptr);

private:
    TDataModule6 *m_dm;
};
