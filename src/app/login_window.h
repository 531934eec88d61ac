#pragma once

#include "ui/widgets/form.h"

class QLineEdit;
class QPushButton;
class QTimer;
class Program;

// Login window: takes the access code and runs the session in the daily sheet.
class LoginWindow : public widgets::Form
{
    Q_OBJECT

public:
    explicit LoginWindow(Program &program, QWidget *parent = nullptr);

    QLineEdit *Edit1;
    QPushButton *Button1;
    QPushButton *Button2;
    QTimer *Timer1; // ends the program 5 s after a failed version check

    void Button1Click();
    void FormActivate();

protected:
    void reject() override;

private:
    void runSession();

    Program *m_program;
};
