#include "ui/reference/worker_list_dialog.h"

#include "app/program.h"
#include "db/database.h"
#include "db/dataset.h"
#include "db/recorded_delete.h"
#include "db/worker_store.h"
#include "ui/reference/hours_dialog.h"
#include "ui/reference/worker_editor_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WorkerListDialog::WorkerListDialog(Program &program, QWidget *parent)
    : reference::ReferenceList(parent)
    , m_program(&program)
    , m_store(program.workerStore)
    , m_workers(m_store->workers())
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Список рабочих"));

    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(
        {widgets::column(QStringLiteral("fio"), QStringLiteral("ФИО")),
         widgets::column(QStringLiteral("s_staffpos_hl"), QStringLiteral("Должность"))});
    DBGrid1->setTitlesBold(true);
    // Rows may be marked, but every action works on the current row.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid1->setMinimumSize(560, 420);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Добавить"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Изменить"));
    Button3 = widgets::makeButton(QStringLiteral("Button3"), QStringLiteral("Удалить"));
    Edit1 = widgets::makeEdit(QStringLiteral("Edit1"));
    Button4 = widgets::makeButton(QStringLiteral("Button4"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Edit1);
    buttons->addWidget(Button4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    // Names are searched by their beginning, as typed; the box takes typing
    // only, and Up and Down move the list's row.
    setUpList(
        DBGrid1, m_workers, Edit1,
        {QStringLiteral("fio"), reference::SearchMatch::Prefix, reference::SearchKeys::TypingOnly},
        Button1, Button2, Button3);

    using widgets::guard;
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void WorkerListDialog::showForMaintenance()
{
    prepareMaintenance();
    m_workers->open();
    exec();
    m_workers->close();
}

std::optional<PickedWorker> WorkerListDialog::pick(Purpose purpose)
{
    m_picked.reset();
    preparePick(int(purpose), purpose == Purpose::Helper);
    m_workers->open();
    showEmptySearch();
    exec();
    m_workers->close();
    return m_picked;
}

void WorkerListDialog::Button1Click()
{
    WorkerEditorDialog *editor = m_program->Form2;
    editor->Edit1->clear();
    editor->setWindowTitle(QStringLiteral("Заведение данных нового работника"));
    editor->Tag = reference::NewEntry;
    editor->reopenLookups();
    editor->exec();
    reopenAt(0);
}

void WorkerListDialog::Button2Click()
{
    m_picked.reset();
    if (m_workers->isEmpty())
        return;
    const QString fio = m_workers->field(QStringLiteral("fio")).toString();
    const int id = m_workers->integer(QStringLiteral("id"));
    switch (Tag) {
        case reference::kMaintenance:
            // A change keeps the list open, back on the same row number.
            changeCurrent();
            return;
        case int(Purpose::Record):
        case int(Purpose::HourWork):
        case int(Purpose::Share):
            m_picked = PickedWorker{id, fio.trimmed()};
            break;
        case int(Purpose::Helper):
            m_picked = pickHelper();
            if (!m_picked)
                return;
            break;
        default:
            return;
    }
    accept();
}

void WorkerListDialog::changeCurrent()
{
    const int rec = currentRecNo();
    WorkerEditorDialog *editor = m_program->Form2;
    editor->setWindowTitle(QStringLiteral("Изменение данных работника"));
    editor->Tag = reference::ChangeEntry;
    editor->reopenLookups();
    editor->Edit1->setText(m_workers->field(QStringLiteral("fio")).toString().trimmed());
    editor->person_id = m_workers->integer(QStringLiteral("id"));
    editor->exec();
    reopenAt(rec);
}

std::optional<PickedWorker> WorkerListDialog::pickHelper()
{
    const int id = m_workers->integer(QStringLiteral("id"));
    const QString fio = m_workers->field(QStringLiteral("fio")).toString();
    // Cancel, 0 hours and no hours at all leave the list open for another choice.
    const std::optional<int> hours = m_program->Form132->ask(fio);
    if (!hours)
        return std::nullopt;
    return PickedWorker{id, fio.trimmed(), *hours};
}

void WorkerListDialog::Button3Click()
{
    if (m_workers->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить работника?")))
        return;
    const int rec = currentRecNo();
    const db::WorkerRemoval removal = m_store->remove(m_workers->integer(QStringLiteral("id")));
    if (removal.outcome == db::WorkerRemoval::Outcome::Recorded) {
        widgets::Messages::error(QStringLiteral("Удаление"),
                                 QStringLiteral("Нельзя удалить работника: за ним %1 выработки.")
                                     .arg(reference::recordCountText(removal.records)));
        return;
    }
    reopenAt(rec);
}
