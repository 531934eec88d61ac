#pragma once

#include "platform/form.h"

class TDataModule6;

// Print layout of the shift-time timesheet (never shown; serves the preview).
class TForm15 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm15(TDataModule6 *dm, QWidget *parent = nullptr);

private:
    TDataModule6 *m_dm;
};
