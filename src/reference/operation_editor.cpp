/*
 * Edits one operation, made of a product mark, an operation kind and a product kind, and writes it
 * to accounts_dep.oper. The two read-only boxes are filled through pickers opened by the "..."
 * buttons, while product_id and kind_id hold the ids behind them. On "Записать" the form rejects
 * blanks and duplicates of the triple, then inserts or updates according to Tag. After that it
 * reopens the shared Oper dataset and accepts. Each handler is wrapped by platform::guard.
 */
#include "reference/operation_editor.h"

#include "app/program.h"

#include "app/data_module.h"
#include "platform/controls.h"
#include "platform/dataset.h"
#include "platform/guarded_impl.h"
#include "platform/messages.h"
#include "reference/operation_kind_list.h"
#include "reference/product_list.h"
#include "reference/reference_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm10::TForm10(Program &program, QWidget *parent)
    : platform::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Цена операции (10)"));

    // The mark and the operation are read-only, so they can change only through the pickers, which
    // keeps the text and the ids in step.
    Edit1 = platform::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(300);
    Button3 = platform::makePickerButton(QStringLiteral("Button3"));
    Edit2 = platform::makeReadOnlyEdit(QStringLiteral("Edit2"));
    Button4 = platform::makePickerButton(QStringLiteral("Button4"));
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Готовая продукция"), QStringLiteral("Заготовки")});
    // Index 0, "Готовая продукция", is the default; the index becomes the naimen value on save.
    ComboBox1->setCurrentIndex(0);

    QGroupBox *group = platform::makeGroupBox(QStringLiteral("Цена операции"));
    auto *fields = new QGridLayout(group);
    fields->addWidget(platform::makeLabel(QStringLiteral("Марка изделия")), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Button3, 0, 2);
    fields->addWidget(platform::makeLabel(QStringLiteral("Операция")), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Button4, 1, 2);
    fields->addWidget(platform::makeLabel(QStringLiteral("Вид")), 2, 0);
    fields->addWidget(ComboBox1, 2, 1);

    Button1 = platform::makeButton(QStringLiteral("Button1"), QStringLiteral("Записать"));
    Button1->setDefault(true);
    Button2 = platform::makeButton(QStringLiteral("Button2"), QStringLiteral("Отмена"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    using platform::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, guard([this] { Button4Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Each time the form is activated, focus lands on the mark's picker button, so the user can
    // start by choosing a product.
    connect(this, &platform::Form::activated, this, [this] { Button3->setFocus(); });
    setFixedSize(sizeHint());
}

void TForm10::Button3Click()
{
    m_program->Form3->showAsPicker();
}

void TForm10::Button4Click()
{
    m_program->Form8->showAsPicker();
}

void TForm10::Button1Click()
{
    // Only the displayed names are checked, after trimming, so a box holding just spaces counts as
    // empty; the ids themselves are not checked.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty()) {
        platform::Messages::error(QStringLiteral("Ошибка"),
                                  QStringLiteral("Все поля должны быть заполнены!"));
        return;
    }
    const QString duplicate = QStringLiteral("Операция с такими параметрами уже заведена!");
    // "Заготовки" (index 1) gives naimen 1. Every other index gives 0, including -1 when nothing
    // is selected.
    const int naimen = ComboBox1->currentIndex() == 1 ? 1 : 0;
    // The duplicate check and the write bind the same map, so the triple that is checked is always
    // the triple that is written.
    QVariantMap params{{QStringLiteral("vid"), kind_id},
                       {QStringLiteral("naimen"), naimen},
                       {QStringLiteral("i_id"), product_id}};
    platform::Dataset *oper = m_dm->Oper;
    // Tag picks the path: reference::NewEntry inserts and reference::ChangeEntry updates the
    // current Oper row. Any other tag returns without writing, reopening or closing.
    if (Tag == reference::NewEntry) {
        // A true result from CheckCount stops the save; the duplicate message text is passed in
        // with the query.
        if (m_dm->CheckCount(QStringLiteral("select count(ID) as cnt from accounts_dep.OPER "
                                            "where vid=:vid and naimen=:naimen and i_id=:i_id"),
                             params, duplicate))
            return;
        platform::Command &insert = m_dm->Oper_ins;
        insert.setSql(
            QStringLiteral("insert into accounts_dep.oper(vid, naimen, i_id, cena_new)"
                           "values (:vid, :naimen, :i_id, 0)"));
        // Every key of params is bound by name, so the keys must match the placeholders: vid,
        // naimen and i_id here.
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            insert.setParam(it.key(), it.value());
        insert.exec();
    } else if (Tag == reference::ChangeEntry) {
        // The current Oper row's id joins the map so the check skips the row itself through
        // "id<>:id". For example, saving row 7 unchanged does not count row 7 as its own
        // duplicate.
        params.insert(QStringLiteral("id"), oper->integer(QStringLiteral("id")));
        if (m_dm->CheckCount(QStringLiteral("select count(*) as cnt from accounts_dep.OPER "
                                            "where vid=:vid and naimen=:naimen and i_id=:i_id "
                                            "and id<>:id"),
                             params, duplicate))
            return;
        platform::Command &update = m_dm->Oper_ed;
        update.setSql(
            QStringLiteral("update accounts_dep.oper set vid=:vid, naimen=:naimen,  "
                           "i_id=:i_id where id=:id"));
        // This loop also binds id, which the where clause of the update needs.
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            update.setParam(it.key(), it.value());
        update.exec();
    } else {
        return;
    }
    // Closing and reopening rereads Oper, so the list shows the new or changed row. It runs only
    // after one of the two write paths.
    oper->close();
    oper->open();
    // The dialog ends as Accepted only after a write; every early return leaves it open.
    accept();
}
