#include "ui/reference/product_editor_dialog.h"

#include "core/decimal.h"
#include "db/dataset.h"
#include "db/product_store.h"
#include "ui/reference/reference_list.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Whole-number digits of massa, numeric(18,6).
constexpr int kAmountIntegerDigits = 12;

// Rewrites whatever reaches "Расценка", typed or pasted, instead of refusing
// it: a comma becomes a point and everything but digits and points is dropped.
class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        const QString kept = ProductEditorDialog::amountInput(input);
        if (kept != input) {
            // Characters are kept or dropped one by one, so the cursor moves
            // back by what was dropped before it.
            pos = ProductEditorDialog::amountInput(input.left(pos)).size();
            input = kept;
        }
        return Acceptable;
    }
};

} // namespace

QString ProductEditorDialog::amountInput(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            kept += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            kept += QLatin1Char('.');
    }
    return kept;
}

QString ProductEditorDialog::amountProblem(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return QStringLiteral("«Расценка» должна быть числом, например 12.5.");
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > kAmountIntegerDigits)
        return QStringLiteral("«Расценка» не может быть больше 999999999999.");
    return {};
}

ProductEditorDialog::ProductEditorDialog(db::ProductStore &store, QWidget *parent)
    : widgets::Form(parent), m_store(store)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Изделие (7)"));

    item = m_store.createGroupList(this);

    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    Edit2 = widgets::makeEdit(QStringLiteral("Edit2"));
    Edit2->setMaximumWidth(90);
    Edit2->setValidator(new AmountValidator(Edit2));
    cb_item = new widgets::LookupComboBox;
    cb_item->setObjectName(QStringLiteral("cb_item"));
    cb_item->setListSource(item, QStringLiteral("id"), QStringLiteral("s_caption"));

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Данные об изделии"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Марка"), Edit1);
    fields->addRow(QStringLiteral("Расценка"), Edit2);
    fields->addRow(QStringLiteral("Номенклатурная группа"), cb_item);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, widgets::guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &widgets::Form::activated, Edit1, [this] { Edit1->setFocus(); });
    setFixedSize(sizeHint());
}

bool ProductEditorDialog::showForNew()
{
    Edit1->clear();
    Edit2->clear();
    setWindowTitle(QStringLiteral("Заведение нового изделия (7)"));
    Tag = reference::NewEntry;
    item->open();
    return run();
}

bool ProductEditorDialog::showForChange(int id, const db::ProductValues &shown)
{
    setWindowTitle(QStringLiteral("Изменение данных изделия (7)"));
    Tag = reference::ChangeEntry;
    m_productId = id;
    Edit1->setText(shown.mark);
    // "12.500000" as "12.5", "3.000000" as "3".
    Edit2->setText(core::withoutTrailingZeros(shown.amount.trimmed()));
    item->open();
    cb_item->setKeyValue(shown.group);
    return run();
}

bool ProductEditorDialog::run()
{
    const bool written = exec() == QDialog::Accepted;
    item->close();
    return written;
}

void ProductEditorDialog::Button1Click()
{
    const QString mark = Edit1->text().trimmed();
    const QString amount = Edit2->text().trimmed();
    const QVariant group = cb_item->keyValue();
    const QString title = QStringLiteral("Ошибка");
    if (mark.isEmpty() || amount.isEmpty() || !group.isValid() || group.isNull() ||
        group.toString().trimmed().isEmpty() || group.toString().trimmed() == QLatin1String("0")) {
        widgets::Messages::error(title, QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    if (!reference::fitsColumn(mark, 254, QStringLiteral("Марка")))
        return;
    if (const QString problem = amountProblem(amount); !problem.isEmpty()) {
        widgets::Messages::error(title, problem);
        return;
    }
    // The box already turned a comma into a point.
    const db::ProductValues values{mark, amount, group};
    const db::ProductStore::Outcome outcome =
        Tag == reference::NewEntry ? m_store.add(values) : m_store.change(m_productId, values);
    if (outcome == db::ProductStore::Outcome::Duplicate) {
        widgets::Messages::error(title, QStringLiteral("Такая марка изделия уже заведена!"));
        return;
    }
    accept();
}
