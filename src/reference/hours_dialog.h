#pragma once

#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class Program;
class TDataModule6;

// Hours input dialog for a picked helper worker or painting operator.
class TForm132 : public platform::Form
{
    Q_OBJECT

public:
    explicit TForm132(Program &program, QWidget *parent = nullptr);

    QLabel *Label1;       // the worker's name, set by the caller
    QLineEdit *Edit1;     // hours, digits only
    QPushButton *Button1; // "Запись"
    QPushButton *Button2; // "Отмена"

    // The hours typed; meaningful once the dialog has closed with OK, which it
    // does only for a whole number above 0.
    int hours() const; // hours

    void Button1Click();

private:
    Program *m_program;
    TDataModule6 *m_dm;
};
