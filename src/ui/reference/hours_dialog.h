#pragma once

#include "ui/widgets/form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Hours input dialog for a picked helper worker or painting operator.
class HoursDialog : public widgets::Form
{
    Q_OBJECT

public:
    explicit HoursDialog(QWidget *parent = nullptr);

    // Asks the hours of the worker `name` (shown as given) in an empty box:
    // the hours once "Запись" accepted a whole number above 0, nothing when
    // the dialog was cancelled or refused what was typed.
    std::optional<int> ask(const QString &name); // hours

    QLabel *Label1;       // the worker's name
    QLineEdit *Edit1;     // hours, digits only
    QPushButton *Button1; // "Запись"
    QPushButton *Button2; // "Отмена"

    // The hours typed; meaningful once the dialog has closed with OK, which it
    // does only for a whole number above 0.
    int hours() const; // hours

    void Button1Click();
};
