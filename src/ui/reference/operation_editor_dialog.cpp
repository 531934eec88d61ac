/*
 * Edits one operation's product, operation kind and product kind, and writes it through the
 * operation store. The product and kind are chosen through the product list and the kind list.
 * These pickers fill the read-only mark and kind boxes and set m_productId and m_kindId together.
 * showForChange fills the boxes and ids from the row the operation list shows. save refuses empty
 * boxes, builds OperationValues from the ids and the combo index, and adds or changes the
 * operation. On a duplicate the dialog stays open. A new operation's id comes back through
 * m_operationId.
 */
#include "ui/reference/operation_editor_dialog.h"

#include "db/operation_store.h"
#include "ui/reference/operation_kind_list_dialog.h"
#include "ui/reference/product_list_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OperationEditorDialog::OperationEditorDialog(db::OperationStore &store, ProductListDialog &products,
                                             OperationKindListDialog &kinds, QWidget *parent)
    : reference::ReferenceEditorDialog({}, parent)
    , m_store(store)
    , m_products(products)
    , m_kinds(kinds)
{
    setObjectName(QStringLiteral("TForm10"));
    setWindowTitle(QStringLiteral("Цена операции (10)"));

    m_markEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    m_markEdit->setMinimumWidth(300);
    m_productButton = widgets::makePickerButton(QStringLiteral("Button3"));
    m_kindEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit2"));
    m_kindButton = widgets::makePickerButton(QStringLiteral("Button4"));
    // The item index is the stored product kind: 0 for finished products, 1 for blanks.
    m_productKindCombo = new QComboBox;
    m_productKindCombo->setObjectName(QStringLiteral("ComboBox1"));
    m_productKindCombo->addItems(
        {QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    m_productKindCombo->setCurrentIndex(0);

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Цена операции"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Марка изделия")), 0, 0);
    fields->addWidget(m_markEdit, 0, 1);
    fields->addWidget(m_productButton, 0, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Операция")), 1, 0);
    fields->addWidget(m_kindEdit, 1, 1);
    fields->addWidget(m_kindButton, 1, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Вид")), 2, 0);
    fields->addWidget(m_productKindCombo, 2, 1);
    setFields(group);

    using widgets::guard;
    connect(m_productButton, &QPushButton::clicked, this, guard([this] { pickProduct(); }));
    connect(m_kindButton, &QPushButton::clicked, this, guard([this] { pickKind(); }));
    // The mark and kind boxes are read-only, so the product picker button takes the focus when the
    // dialog is activated.
    connect(this, &widgets::Form::activated, this, [this] { m_productButton->setFocus(); });
}

void OperationEditorDialog::setMode(Mode mode)
{
    m_mode = mode;
    setTag(static_cast<int>(mode));
}

std::optional<int> OperationEditorDialog::showForNew()
{
    // Only the boxes are cleared; the ids keep their last values. Because save refuses empty boxes
    // and only the pickers refill them in this mode, a new operation is written only after both
    // pickers have set fresh ids.
    m_markEdit->clear();
    m_kindEdit->clear();
    m_productKindCombo->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Заведение новой цены за операцию"));
    setMode(Mode::NewOperation);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_operationId;
}

bool OperationEditorDialog::showForChange(int id, const db::OperationValues &shown,
                                          const QString &mark, const QString &kindName)
{
    setWindowTitle(QStringLiteral("Изменение данных о цене за операцию"));
    setMode(Mode::ChangeOperation);
    m_operationId = id;
    m_markEdit->setText(mark);
    m_kindEdit->setText(kindName);
    // Kind 0 selects index 0 and any other value selects index 1. For example, a stored 2 is shown
    // as blanks and saved back as 1.
    m_productKindCombo->setCurrentIndex(shown.productKind == 0 ? 0 : 1);
    m_productId = shown.productId;
    m_kindId = shown.kindId;
    return exec() == QDialog::Accepted;
}

void OperationEditorDialog::pickProduct()
{
    const std::optional<PickedProduct> product = m_products.pick();
    // A picker left without choosing keeps the mark and product id as they were.
    if (!product)
        return;
    m_markEdit->setText(product->mark);
    m_productId = product->id;
}

void OperationEditorDialog::pickKind()
{
    const std::optional<PickedKind> kind = m_kinds.pick();
    if (!kind)
        return;
    m_kindEdit->setText(kind->name);
    m_kindId = kind->id;
}

void OperationEditorDialog::save()
{
    // The shown texts are checked, not the ids.
    if (m_markEdit->text().trimmed().isEmpty() || m_kindEdit->text().trimmed().isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    // The combo index maps back to 1 for blanks and 0 otherwise.
    const db::OperationValues values{m_productId, m_kindId,
                                     m_productKindCombo->currentIndex() == 1 ? 1 : 0};
    db::OperationStore::Outcome outcome = db::OperationStore::Outcome::Written;
    if (m_mode == Mode::NewOperation) {
        const db::OperationStore::Saved saved = m_store.add(values);
        outcome = saved.outcome;
        // The id is taken only from a written add; after a duplicate the dialog stays open and the
        // id keeps its old value.
        if (outcome == db::OperationStore::Outcome::Written)
            m_operationId = saved.operationId;
    } else {
        outcome = m_store.change(m_operationId, values);
    }
    // Only Duplicate keeps the dialog open; any other outcome closes it with OK.
    if (outcome == db::OperationStore::Outcome::Duplicate) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Операция с такими параметрами уже заведена!"));
        return;
    }
    accept();
}
