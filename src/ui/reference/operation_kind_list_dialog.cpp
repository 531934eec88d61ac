#include "ui/reference/operation_kind_list_dialog.h"

#include "app/program.h"
#include "db/dataset.h"
#include "db/operation_kind_store.h"
#include "ui/reference/operation_kind_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OperationKindListDialog::OperationKindListDialog(Program &program, QWidget *parent)
    : reference::ReferenceList(parent)
    , m_program(&program)
    , m_store(program.operationKindStore)
    , m_kinds(m_store->kinds())
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Виды операций (8)"));

    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({widgets::column(QStringLiteral("VID"), QStringLiteral("Операции"))});
    DBGrid1->setMinimumSize(420, 400);

    // The search box shows only while the list picks for the operation editor.
    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Edit1->setVisible(false);
    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    Button4 = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    // Names are searched by their beginning; besides typing, every key is
    // swallowed (Delete, Home, End and the side arrows do nothing here).
    setUpList(
        DBGrid1, m_kinds, Edit1,
        {QStringLiteral("vid"), reference::SearchMatch::Prefix, reference::SearchKeys::TypingOnly},
        Button1, Button2, Button3);

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void OperationKindListDialog::showForMaintenance()
{
    prepareMaintenance();
    // A search left by a pick must not narrow the maintenance list.
    m_kinds->setFiltered(false);
    m_kinds->open();
    exec();
    m_kinds->close();
}

std::optional<PickedKind> OperationKindListDialog::pick()
{
    m_picked.reset();
    preparePick(ForOperation);
    m_kinds->open();
    showEmptySearch();
    exec();
    Button2->setDefault(false);
    Edit1->setVisible(false);
    m_kinds->close();
    return m_picked;
}

bool OperationKindListDialog::currentIsReserved() const
{
    return reference::isReserved(m_kinds->integer(QStringLiteral("ID")));
}

void OperationKindListDialog::Button1Click()
{
    OperationKindEditorDialog *editor = m_program->Form9;
    editor->Edit1->clear();
    editor->setWindowTitle(QStringLiteral("Заведение нового вида операций"));
    editor->Tag = reference::NewEntry;
    editor->exec();
}

void OperationKindListDialog::Button2Click()
{
    if (m_kinds->isEmpty() || currentIsReserved())
        return;
    if (Tag == reference::kMaintenance) {
        OperationKindEditorDialog *editor = m_program->Form9;
        editor->setWindowTitle(QStringLiteral("Изменение данных вида операции"));
        editor->Tag = reference::ChangeEntry;
        editor->Edit1->setText(m_kinds->text(QStringLiteral("VID")));
        editor->exec();
        return;
    }
    m_picked =
        PickedKind{m_kinds->integer(QStringLiteral("ID")), m_kinds->text(QStringLiteral("VID"))};
    accept();
}

void OperationKindListDialog::Button3Click()
{
    if (m_kinds->isEmpty() || currentIsReserved())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить вид операции?")))
        return;
    m_store->remove(m_kinds->integer(QStringLiteral("ID")));
    m_kinds->close();
    m_kinds->open();
}
