#include "reports/report_layouts.h"

TForm16::TForm16(TDataModule6 *dm, QWidget *parent)
    : platform::Form(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Form16"));
}

TForm17::TForm17(TDataModule6 *dm, QWidget *parent)
    : platform::Form(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Form17"));
}

TForm20::TForm20(TDataModule6 *dm, QWidget *parent)
    : platform::Form(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Form20"));
}

TForm21::TForm21(TDataModule6 *dm, QWidget *parent)
    : platform::Form(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("Form21"));
}
