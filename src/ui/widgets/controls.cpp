/*
 * Factory functions that give the program's common widgets an object name and shared settings,
 * plus DigitsEdit, a line edit that takes only decimal digits up to a limit. DigitsEdit's
 * validator records why it refuses a change; the edit then shows that reason as a tooltip below
 * itself and drops it at the next accepted edit. showFieldIn keeps a line edit showing one field
 * of a dataset's current record.
 */
#include "ui/widgets/controls.h"

#include "db/dataset.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QValidator>

namespace widgets {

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
    // ClickFocus lets the mouse focus the edit, while Tab passes it by.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

namespace {

// Room the line edit itself leaves: more than any digit limit, so it never
// cuts a paste down to a length the validator would accept.
constexpr int kUncut = 32767;

QString tooManyDigits(int maxDigits)
{
    // "Не больше" takes the genitive: 1, 21 цифры; 2, 5, 9, 11 цифр.
    const bool singular = maxDigits % 10 == 1 && maxDigits % 100 != 11;
    return QStringLiteral("Не больше %1 %2").arg(maxDigits).arg(singular ? u"цифры" : u"цифр");
}

} // namespace

// Judges the text the edit would have; the line edit undoes a refused change
// whole and announces it with inputRejected.
class DigitsEdit::Validator : public QValidator
{
public:
    explicit Validator(DigitsEdit *edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString &input, int &) const override
    {
        // Empty text is acceptable; a non-digit anywhere is refused before the length is checked,
        // so "12a" with a limit of 2 gets the digits message, not the length message.
        for (const QChar c : input) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                refusal = QStringLiteral("Можно вводить только цифры");
                return Invalid;
            }
        }
        if (input.size() > m_edit->maxDigits()) {
            refusal = tooManyDigits(m_edit->maxDigits());
            return Invalid;
        }
        return Acceptable;
    }

    // Mutable because validate is const; explainRefusal takes and clears it.
    mutable QString refusal; // why the last refused text was refused

private:
    DigitsEdit *m_edit;
};

DigitsEdit::DigitsEdit(int maxDigits, QWidget *parent)
    : QLineEdit(parent), m_maxDigits(maxDigits), m_validator(new Validator(this))
{
    setMaxLength(kUncut);
    setValidator(m_validator);
    connect(this, &QLineEdit::inputRejected, this, [this] { explainRefusal(); });
    connect(this, &QLineEdit::textEdited, this, [this] {
        // The tooltip is cleared only while it still shows the refusal, so a tooltip set elsewhere
        // in the meantime stays.
        if (!m_refusal.isEmpty() && toolTip() == m_refusal)
            setToolTip(QString());
        m_refusal.clear();
    });
}

void DigitsEdit::explainRefusal()
{
    // The reason moves from the validator to the edit, so a later refusal without a reason cannot
    // show the old one.
    m_refusal = m_validator->refusal;
    m_validator->refusal.clear();
    if (m_refusal.isEmpty())
        return;
    setToolTip(m_refusal);
    QToolTip::showText(mapToGlobal(rect().bottomLeft()), m_refusal, this);
}

DigitsEdit *makeDigitsEdit(const QString &name, const QString &text, int maxDigits)
{
    auto *edit = new DigitsEdit(maxDigits);
    edit->setObjectName(name);
    // QLineEdit does not validate text set with setText, so the starting text is not checked
    // against maxDigits.
    edit->setText(text);
    return edit;
}

QDateEdit *makeDatePicker(const QString &name)
{
    // Starts at today's date.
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
    QFont font = widget->font();
    font.setBold(bold);
    widget->setFont(font);
}

models::GridColumn column(const QString &field, const QString &title, Qt::Alignment alignment,
                          bool visible)
{
    models::GridColumn c;
    c.field = field;
    c.title = title;
    c.alignment = alignment;
    c.visible = visible;
    return c;
}

void showFieldIn(QLineEdit *box, db::Dataset *dataset, const QString &field)
{
    const auto update = [box, dataset, field] {
        // The field shows only while the dataset is open and on a record (recNo above 0);
        // otherwise the box is empty.
        box->setText(dataset->isOpen() && dataset->recNo() > 0 ? dataset->text(field) : QString());
    };
    // With the box as context, both connections end when the box is destroyed; the call after them
    // fills the box at once.
    QObject::connect(dataset, &db::Dataset::reset, box, update);
    QObject::connect(dataset, &db::Dataset::currentChanged, box, update);
    update();
}

} // namespace widgets
