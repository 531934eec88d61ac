#include "ui/reference/operation_editor_dialog.h"

#include "app/program.h"

#include "db/database.h"
#include "db/dataset.h"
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

#include <memory>

OperationEditorDialog::OperationEditorDialog(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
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
    const std::optional<PickedProduct> product = m_program->Form3->pick();
    if (!product)
        return;
    Edit1->setText(product->mark);
    product_id = product->id;
}

void OperationEditorDialog::Button4Click()
{
    const std::optional<PickedKind> kind = m_program->Form8->pick();
    if (!kind)
        return;
    Edit2->setText(kind->name);
    kind_id = kind->id;
}

void OperationEditorDialog::Button1Click()
{
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const QString duplicate = QStringLiteral("Операция с такими параметрами уже заведена!");
    const int naimen = ComboBox1->currentIndex() == 1 ? 1 : 0;
    QVariantMap params{{QStringLiteral("vid"), kind_id},
                       {QStringLiteral("naimen"), naimen},
                       {QStringLiteral("i_id"), product_id}};
    db::Dataset *oper = m_dm->Oper;
    int saved = 0;
    if (Tag == reference::NewEntry) {
        // Only a priced operation is a duplicate the user can find in the list.
        if (m_dm->CheckCount(QStringLiteral("select count(ID) as cnt from accounts_dep.OPER "
                                            "where vid=:vid and naimen=:naimen and i_id=:i_id "
                                            "and exists (select 1 from accounts_dep.norm n "
                                            "where n.o_id=oper.id)"),
                             params, duplicate))
            return;
        saved = writeNewOperation(params);
    } else if (Tag == reference::ChangeEntry) {
        saved = oper->integer(QStringLiteral("id"));
        params.insert(QStringLiteral("id"), saved);
        if (m_dm->CheckCount(QStringLiteral("select count(*) as cnt from accounts_dep.OPER "
                                            "where vid=:vid and naimen=:naimen and i_id=:i_id "
                                            "and id<>:id"),
                             params, duplicate))
            return;
        db::Command &update = m_dm->Oper_ed;
        update.setSql(
            QStringLiteral("update accounts_dep.oper set vid=:vid, naimen=:naimen,  "
                           "i_id=:i_id where id=:id"));
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            update.setParam(it.key(), it.value());
        update.exec();
    } else {
        return;
    }
    m_savedOperationId = saved;
    oper->close();
    oper->open();
    accept();
}

int OperationEditorDialog::writeNewOperation(const QVariantMap &params)
{
    const std::unique_ptr<db::Dataset> found(m_dm->dataset(QStringLiteral("oper_new"), nullptr));
    found->setSql(
        QStringLiteral("select id from accounts_dep.oper "
                       "where vid=:vid and naimen=:naimen and i_id=:i_id order by id"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        found->setParam(it.key(), it.value());
    found->open();
    if (!found->isEmpty())
        return found->integer(QStringLiteral("id"));
    found->close();
    found->setSql(
        QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new)"
                       "values (:vid, :naimen, :i_id, 0) returning id"));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        found->setParam(it.key(), it.value());
    found->open();
    return found->integer(QStringLiteral("id"));
}
