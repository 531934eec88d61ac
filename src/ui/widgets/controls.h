#pragma once

#include "ui/widgets/data_grid.h"

#include <QLineEdit>
#include <QString>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace db {
class Dataset;
}

namespace widgets {

// Factories for the controls every window builds the same way. Each control
// gets the name it is known by as its objectName, so one grep finds it and
// tests find it with findChild.

QPushButton *makeButton(const QString &name, const QString &text);
// The narrow "..." button beside a box that a picker fills.
QPushButton *makePickerButton(const QString &name);
QLineEdit *makeEdit(const QString &name, const QString &text = {});
// A box the user reads but does not type into and does not reach with Tab;
// a click still gives it the focus (some windows open a picker on it).
QLineEdit *makeReadOnlyEdit(const QString &name);
// Nine digits always fit an integer column, so a longer number is never read
// back as 0.
constexpr int kIntegerDigits = 9;

// A box for a whole number typed as digits. A key or a paste that would leave
// anything but the digits 0-9, or more digits than the box takes, is refused
// whole: the box keeps its text and says why at itself (a tooltip shown at
// once and kept as its toolTip until the next accepted edit). Nothing is cut:
// the limit is the box's own, never the line edit's maxLength.
class DigitsEdit : public QLineEdit
{
public:
    explicit DigitsEdit(int maxDigits = kIntegerDigits, QWidget *parent = nullptr);

    int maxDigits() const { return m_maxDigits; }

private:
    void explainRefusal();

    int m_maxDigits;
    class Validator;
    Validator *m_validator;
    QString m_refusal; // the toolTip this box set, cleared by an accepted edit
};

DigitsEdit *makeDigitsEdit(const QString &name, const QString &text = {},
                           int maxDigits = kIntegerDigits);
// A date picker showing dd.MM.yyyy with a drop-down calendar.
QDateEdit *makeDatePicker(const QString &name);
QCheckBox *makeCheckBox(const QString &name, const QString &text, bool bold = false);
QLabel *makeLabel(const QString &text, bool bold = false);
// A group box whose caption alone is bold (its children keep the normal font).
QGroupBox *makeGroupBox(const QString &title, bool boldTitle = false);

void setBold(QWidget *widget, bool bold = true);

// Keeps a read-only box showing one field of the dataset's current record as
// the server gave it, following the record as it moves; empty while the
// dataset is closed or has no record.
void showFieldIn(QLineEdit *box, db::Dataset *dataset, const QString &field);

// A grid column with the usual width and display format.
models::GridColumn column(const QString &field, const QString &title,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                          bool visible = true);

} // namespace widgets
