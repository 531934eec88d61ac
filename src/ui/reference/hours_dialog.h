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

private slots:
    // "Запись": closes with OK only for a whole number above 0.
    void acceptHours();

private:
    // The hours typed; meaningful once the dialog has closed with OK.
    int hours() const;

    QLabel *m_nameLabel;         // "Label1": the worker's name
    QLineEdit *m_hoursEdit;      // "Edit1": hours, digits only
    QPushButton *m_writeButton;  // "Запись"
    QPushButton *m_cancelButton; // "Отмена"
};
