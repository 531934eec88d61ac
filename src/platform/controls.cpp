/*
 * Makes the widgets the forms are built from: each factory creates a widget without a parent, sets
 * the object name it is given, and applies a common look, leaving layout and ownership to the
 * caller. A helper keeps a line edit showing one field of a dataset's current record.
 */
#include "platform/controls.h"

#include "platform/dataset.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace platform {

QPushButton *makeButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    // Only the button a window names as default reacts to Enter.
    button->setAutoDefault(false);
    return button;
}

QPushButton *makePickerButton(const QString &name)
{
    QPushButton *button = makeButton(name, QStringLiteral("..."));
    button->setFixedWidth(32);
    return button;
}

QLineEdit *makeEdit(const QString &name, const QString &text)
{
    auto *edit = new QLineEdit(text);
    edit->setObjectName(name);
    return edit;
}

QLineEdit *makeReadOnlyEdit(const QString &name)
{
    QLineEdit *edit = makeEdit(name);
    edit->setReadOnly(true);
    // Click focus keeps the box out of the Tab order while its text can still be selected.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QLineEdit *makeDigitsEdit(const QString &name, const QString &text, int maxDigits)
{
    QLineEdit *edit = makeEdit(name, text);
    // The length limit and the digits-only validator together allow up to maxDigits digits, and an
    // empty text.
    edit->setMaxLength(maxDigits);
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    return edit;
}

QDateEdit *makeDatePicker(const QString &name)
{
    auto *picker = new QDateEdit(QDate::currentDate());
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

QCheckBox *makeCheckBox(const QString &name, const QString &text, bool bold)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(name);
    setBold(box, bold);
    return box;
}

QLabel *makeLabel(const QString &text, bool bold)
{
    auto *label = new QLabel(text);
    setBold(label, bold);
    return label;
}

QGroupBox *makeGroupBox(const QString &title, bool boldTitle)
{
    auto *box = new QGroupBox(title);
    // A bold font would pass on to every control inside the box.
    if (boldTitle)
        box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    return box;
}

void setBold(QWidget *widget, bool bold)
{
    // The widget's own font is changed and set back, so its family and size stay.
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

GridColumn column(const QString &field, const QString &title, Qt::Alignment alignment, bool visible)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.alignment = alignment;
    c.visible = visible;
    return c;
}

void showFieldIn(QLineEdit *box, Dataset *dataset, const QString &field)
{
    const auto update = [box, dataset, field] {
        // Empty while the dataset is closed or has no current record (recNo 0 or less).
        box->setText(dataset->isOpen() && dataset->recNo() > 0 ? dataset->text(field) : QString());
    };
    // The box is the connection's context, so updates stop once the box is destroyed.
    QObject::connect(dataset, &Dataset::reset, box, update);
    QObject::connect(dataset, &Dataset::currentChanged, box, update);
    // Fills the box at once instead of waiting for the first signal.
    update();
}

} // namespace platform
