#include "ui/reference/operation_editor_dialog.h"

#include "db/operation_store.h"
#include "ui/reference/operation_kind_list_dialog.h"
#include "ui/reference/product_list_dialog.h"
#include "ui/reference/reference_list.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OperationEditorDialog::OperationEditorDialog(db::OperationStore &store, ProductListDialog &products,
                                             OperationKindListDialog &kinds, QWidget *parent)
    : widgets::Form(parent), m_store(store), m_products(products), m_kinds(kinds)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Цена операции (10)"));

    Edit1 = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    Button3 = widgets::makePickerButton(QStringLiteral("Button3"));
    Edit2 = widgets::makeReadOnlyEdit(QStringLiteral("Edit2"));
    Button4 = widgets::makePickerButton(QStringLiteral("Button4"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    ComboBox1->setCurrentIndex(0);

    QGroupBox *group = widgets::makeGroupBox(QStringLiteral("Цена операции"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Марка изделия")), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Button3, 0, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Операция")), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button4, 1, 2);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Вид")), 2, 0);
    fields->addWidget(ComboBox1, 2, 1);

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

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guard([this] { Button4Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &widgets::Form::activated, this, [this] { Button3->setFocus(); });
    setFixedSize(sizeHint());
}

void OperationEditorDialog::Button3Click()
{
    const std::optional<PickedProduct> product = m_products.pick();
    if (!product)
        return;
    Edit1->setText(product->mark);
    product_id = product->id;
}

void OperationEditorDialog::Button4Click()
{
    const std::optional<PickedKind> kind = m_kinds.pick();
    if (!kind)
        return;
    Edit2->setText(kind->name);
    kind_id = kind->id;
}

std::optional<int> OperationEditorDialog::showForNew()
{
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Заведение новой цены за операцию"));
    Tag = reference::NewEntry;
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_operationId;
}

bool OperationEditorDialog::showForChange(int id, const db::OperationValues &shown,
                                          const QString &mark, const QString &kindName)
{
    setWindowTitle(QStringLiteral("Изменение данных о цене за операцию"));
    Tag = reference::ChangeEntry;
    m_operationId = id;
    Edit1->setText(mark);
    Edit2->setText(kindName);
    ComboBox1->setCurrentIndex(shown.productKind == 0 ? 0 : 1);
    product_id = shown.productId;
    kind_id = shown.kindId;
    return exec() == QDialog::Accepted;
}

void OperationEditorDialog::Button1Click()
{
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const db::OperationValues values{product_id, kind_id, ComboBox1->currentIndex() == 1 ? 1 : 0};
    db::OperationStore::Outcome outcome = db::OperationStore::Outcome::Written;
    if (Tag == reference::NewEntry) {
        const db::OperationStore::Saved saved = m_store.add(values);
        outcome = saved.outcome;
        if (outcome == db::OperationStore::Outcome::Written)
            m_operationId = saved.operationId;
    } else {
        outcome = m_store.change(m_operationId, values);
    }
    if (outcome == db::OperationStore::Outcome::Duplicate) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Операция с такими параметрами уже заведена!"));
        return;
    }
    accept();
}
