#pragma once

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class TDataModule6;

// Operation kind editor: one kind's name.
class TForm9 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm9(TDataModule6 *dm, QWidget *parent = nullptr);

    // Tag: 1 new kind, 2 rename the list's current kind.

    QLineEdit *Edit1;       // "Операция"
    QPushButton *Button1;   // "Записать"
    QPushButton *Button2;   // "Отмена"

private:
    TDataModule6 *m_dm;
};
