/*
 * Edits one product's mark, "Расценка" amount and nomenclature group, either for a new product or
 * to change an existing one. showForNew and showForChange fill the boxes, set the mode (also
 * published as the window's Tag) and open the group list, then call run, which closes that list
 * again after exec. The base class's save button calls save: it checks the fields, then adds or
 * changes the product through the store, and accepts unless the store reports a duplicate mark.
 * The amount box rewrites its text through amountInput as it is typed, and save checks the result
 * with amountProblem.
 */
#include "ui/reference/product_editor_dialog.h"

#include "core/decimal.h"
#include "db/dataset.h"
#include "db/product_store.h"
#include "ui/reference/reference_list.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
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

    // The answer is always Acceptable, because unwanted characters are rewritten away rather than
    // refused.
    State validate(QString &input, int &pos) const override
    {
        const QString kept = ProductEditorDialog::amountInput(input);
        if (kept != input) {
            // Characters are kept or dropped one by one, so the cursor moves
            // back by what was dropped before it.
            pos = ProductEditorDialog::amountInput(input.left(pos)).size();
            // pos is computed from the old text first. Example: "1,2a3" with the cursor after "a"
            // (pos 4) gives pos 3, from "1.2", and the text "1.23".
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
    // Each character is kept if it is a digit, becomes a point if it is '.' or ',', and is dropped
    // otherwise; several points can remain, and amountProblem refuses those.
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
    // Accepts "12", "12.", "12.5" and ".5"; refuses "", "." and "1.2.3".
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return QStringLiteral("«Расценка» должна быть числом, например 12.5.");
    // Only the part before the first point counts, without leading zeros: "0000000000001.5" has 1
    // whole digit and ".5" has none, while "1000000000000" has 13 and is refused.
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > kAmountIntegerDigits)
        return QStringLiteral("«Расценка» не может быть больше 999999999999.");
    return {};
}

ProductEditorDialog::ProductEditorDialog(db::ProductStore &store, QWidget *parent)
    : reference::ReferenceEditorDialog({}, parent), m_store(store)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Изделие (7)"));

    m_groups = m_store.createGroupList(this);

    m_markEdit = widgets::makeEdit(QStringLiteral("Edit1"));
    m_markEdit->setMinimumWidth(300);
    m_amountEdit = widgets::makeEdit(QStringLiteral("Edit2"));
    m_amountEdit->setMaximumWidth(90);
    // The validator is parented to the box it checks.
    m_amountEdit->setValidator(new AmountValidator(m_amountEdit));
    m_groupCombo = new widgets::LookupComboBox;
    m_groupCombo->setObjectName(QStringLiteral("cb_item"));
    // The combo shows s_caption, and keyValue answers the matching id.
    m_groupCombo->setListSource(m_groups, QStringLiteral("id"), QStringLiteral("s_caption"));

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Данные об изделии"));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("Марка"), m_markEdit);
    fields->addRow(QStringLiteral("Расценка"), m_amountEdit);
    fields->addRow(QStringLiteral("Номенклатурная группа"), m_groupCombo);
    setFields(group);

    connect(this, &widgets::Form::activated, m_markEdit, [this] { m_markEdit->setFocus(); });
}

void ProductEditorDialog::setMode(Mode mode)
{
    m_mode = mode;
    // The Tag becomes 1 for a new product and 2 for a change.
    setTag(static_cast<int>(mode));
}

bool ProductEditorDialog::showForNew()
{
    m_markEdit->clear();
    m_amountEdit->clear();
    setWindowTitle(QStringLiteral("Заведение нового изделия (7)"));
    setMode(Mode::NewProduct);
    // The groups are opened before exec so the combo has rows to offer; run closes them
    // afterwards.
    m_groups->open();
    return run();
}

bool ProductEditorDialog::showForChange(int id, const db::ProductValues &shown)
{
    setWindowTitle(QStringLiteral("Изменение данных изделия (7)"));
    setMode(Mode::ChangeProduct);
    m_productId = id;
    m_markEdit->setText(shown.mark);
    // "12.500000" as "12.5", "3.000000" as "3".
    m_amountEdit->setText(core::withoutTrailingZeros(shown.amount.trimmed()));
    m_groups->open();
    m_groupCombo->setKeyValue(shown.group);
    return run();
}

bool ProductEditorDialog::run()
{
    // The groups are closed whether the dialog was accepted or cancelled.
    const bool written = exec() == QDialog::Accepted;
    m_groups->close();
    return written;
}

void ProductEditorDialog::save()
{
    const QString mark = m_markEdit->text().trimmed();
    const QString amount = m_amountEdit->text().trimmed();
    const QVariant group = m_groupCombo->keyValue();
    const QString title = QStringLiteral("Ошибка");
    // A group that is invalid, null, blank or "0" counts as not chosen, so a key of 0 gives the
    // same error as an empty mark.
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
        m_mode == Mode::NewProduct ? m_store.add(values) : m_store.change(m_productId, values);
    // On a duplicate, the dialog stays open with the values as typed.
    if (outcome == db::ProductStore::Outcome::Duplicate) {
        widgets::Messages::error(title, QStringLiteral("Такая марка изделия уже заведена!"));
        return;
    }
    accept();
}
