/*
 * Lets the user build one worker's share of the day's records as pending rows and save them as a
 * single share record. showForShare resets the title, factor, worker and lists, removes abandoned
 * pending rows and runs the window modally. pickWorker sets the worker, restarts that worker's
 * pending rows and opens the pending list and its totals. addShare hands the chooser a Share whose
 * callbacks close and reopen those lists around its write. "Сохранить" writes the totals as one
 * record, and when exec returns the lists close and the worker's pending rows are discarded unless
 * the role is read-only.
 */
#include "ui/entry/painting_operator_window.h"

#include "core/pricing.h"
#include "db/dataset.h"
#include "db/share_store.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PaintingOperatorWindow::PaintingOperatorWindow(db::ShareStore &store, WorkerListDialog &workers,
                                               OperationChooserDialog &chooser, QWidget *parent)
    : widgets::Form(parent), m_store(store), m_workers(workers), m_chooser(chooser)
{
    setObjectName(QStringLiteral("TForm33"));
    setWindowTitle(QStringLiteral("Оператор покраски"));

    m_pendingRows = m_store.createPendingList(this);
    m_pendingTotals = m_store.createPendingTotals(this);

    m_workerEdit = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    m_workerEdit->setMinimumWidth(260);
    m_workerButton = widgets::makePickerButton(QStringLiteral("Button3"));
    m_amountEdit = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit1"));
    m_hoursEdit = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit2"));

    m_fieldsBox = widgets::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    m_fieldsBox->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(m_fieldsBox);
    fields->addWidget(widgets::makeLabel(QStringLiteral("ФИО")), 0, 0);
    fields->addWidget(m_workerEdit, 0, 1, 1, 3);
    fields->addWidget(m_workerButton, 0, 4);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Сумма (р.)")), 1, 0);
    fields->addWidget(m_amountEdit, 1, 1);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Время (ч.)")), 1, 2);
    fields->addWidget(m_hoursEdit, 1, 3);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_grid = new widgets::DataGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Widths fixed: the list starts empty, so there is nothing to fit them to.
    QVector<models::GridColumn> columns{
        widgets::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
        widgets::column(QStringLiteral("vid"), QStringLiteral("Операция")),
        widgets::column(QStringLiteral("color"), QStringLiteral("Цвет"), right),
        widgets::column(QStringLiteral("f_time"), QStringLiteral("Время (ч.)"), Qt::AlignCenter),
        widgets::column(QStringLiteral("f_count"), QStringLiteral("Сумма (р.)"), right)};
    columns[0].width = 120;
    columns[1].width = 150;
    columns[2].width = 60;
    columns[3].width = 80;
    // Whole hours, kept in a column with six places.
    columns[3].displayFormat = QStringLiteral("#0.##");
    m_grid->setColumns(columns);
    m_grid->setDataset(m_pendingRows);
    m_grid->setMinimumSize(520, 260);

    m_addButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    m_deleteButton = widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    auto *side = new QVBoxLayout;
    side->addWidget(m_addButton);
    side->addWidget(m_deleteButton);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addLayout(side);

    m_saveButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Сохранить"));
    m_saveButton->setDefault(true);
    m_exitButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_saveButton);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fieldsBox);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // The amount and hours boxes are bound to the totals, so they follow every openLists and
    // closeLists.
    widgets::showFieldIn(m_amountEdit, m_pendingTotals, QStringLiteral("f_count"));
    widgets::showFieldIn(m_hoursEdit, m_pendingTotals, QStringLiteral("f_time"));

    using widgets::guard;
    // On activation, add and delete stay off until pickWorker chooses a worker.
    connect(this, &widgets::Form::activated, this, [this] { activate(); });
    connect(m_workerButton, &QPushButton::clicked, this, guard([this] { pickWorker(); }));
    connect(m_addButton, &QPushButton::clicked, this, guard([this] { addShare(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guard([this] { deletePendingRow(); }));
    connect(m_saveButton, &QPushButton::clicked, this, guard([this] { saveShare(); }));
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

bool PaintingOperatorWindow::showForShare(Mode mode, int shift, const QDate &date)
{
    const bool painting = mode == Mode::Painting;
    setWindowTitle(painting ? QStringLiteral("Оператор покраски")
                            : QStringLiteral("Подсобный рабочий"));
    // A painting operator shares in the painting kinds' records only.
    m_chooser.keepPaintingKinds(painting);
    m_shift = shift;
    m_date = date;
    m_saved = false;
    // The factor also decides the operation that shareOperation returns for the saved record.
    m_shareFactor = painting ? core::kPaintingShareRate : core::kCrewShareRate;
    m_workerEdit->clear();
    m_pendingRows->close();
    m_pendingTotals->close();
    m_pendingRows->setParam(QStringLiteral("p_id"), 0);
    m_workerId = 0;
    // Shares left by a window that never closed, at any workstation.
    if (!m_readOnly)
        m_store.removeAbandoned();
    exec();
    // Whatever closed the window, what was not saved goes.
    m_pendingRows->close();
    m_pendingTotals->close();
    // This runs after a save too, since the saved record already holds the totals. With no worker
    // picked there is nothing to discard.
    if (m_workerId != 0 && !m_readOnly)
        m_store.discardPending(m_workerId);
    return m_saved;
}

void PaintingOperatorWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_saveButton->setEnabled(!readOnly);
    if (readOnly) {
        // Leaving read-only does not turn add and delete back on; pickWorker does that once a
        // worker is picked.
        m_addButton->setEnabled(false);
        m_deleteButton->setEnabled(false);
    }
}

int PaintingOperatorWindow::shareOperation() const
{
    return core::shareOperation(m_shareFactor);
}

QString PaintingOperatorWindow::workerName() const
{
    return m_workerEdit->text();
}

void PaintingOperatorWindow::closeLists()
{
    m_pendingRows->close();
    m_pendingTotals->close();
}

void PaintingOperatorWindow::openLists()
{
    // Both lists are reopened for the current worker, which refreshes the grid and the total boxes
    // together.
    for (db::Dataset *ds : {m_pendingRows, m_pendingTotals}) {
        ds->close();
        ds->setParam(QStringLiteral("p_id"), m_workerId);
        ds->open();
    }
}

void PaintingOperatorWindow::activate()
{
    m_addButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
}

void PaintingOperatorWindow::pickWorker()
{
    // Taken before the pick, because a successful pick overwrites m_workerId and restartPending
    // needs both ids.
    const int previous = m_workerId;
    const std::optional<PickedWorker> worker = m_workers.pick(WorkerListDialog::Purpose::Share);
    if (worker) {
        m_workerEdit->setText(worker->name);
        m_workerId = worker->id;
    }
    // The lists close on every pick, cancelled or not. With no worker yet they stay closed and the
    // buttons stay off.
    closeLists();
    if (m_workerId == 0)
        return;
    // The pending rows of the worker set before go, picked again, replaced or
    // kept by a cancelled pick, and so do earlier rows of a newly picked one.
    if (!m_readOnly)
        m_store.restartPending(previous, m_workerId);
    openLists();
    m_addButton->setEnabled(!m_readOnly);
    m_deleteButton->setEnabled(!m_readOnly);
}

void PaintingOperatorWindow::addShare()
{
    if (m_workerId == 0 || m_readOnly)
        return;
    // The callbacks let the chooser close these lists before it writes a row and reopen them
    // after, so the new row and new totals show on return.
    m_chooser.showForShift(m_shift, m_date,
                           {m_workerId, workerName(), m_shareFactor, m_readOnly,
                            [this] { closeLists(); }, [this] { openLists(); }});
}

void PaintingOperatorWindow::deletePendingRow()
{
    if (m_readOnly || !m_pendingRows->isOpen() || m_pendingRows->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    m_store.removePendingRow(m_pendingRows->integer(QStringLiteral("id")));
    // Reopening refreshes both the grid and the totals after the delete.
    openLists();
}

void PaintingOperatorWindow::saveShare()
{
    if (m_readOnly)
        return;
    // A closed or empty list writes nothing and m_saved stays false, yet the window still closes.
    if (m_pendingRows->isOpen() && !m_pendingRows->isEmpty()) {
        // The totals are read from their first record.
        m_pendingTotals->first();
        db::ShareRecord share;
        // The worker id is taken from the current pending row's id_p.
        share.workerId = m_pendingRows->integer(QStringLiteral("id_p"));
        share.operation = shareOperation();
        // The total is rate x hours summed; rates have two places and hours are
        // whole, so the total has two places and the hours stay whole.
        share.amount = m_pendingTotals->number(QStringLiteral("f_count"));
        // qRound absorbs floating drift, so a summed 7.9999999 becomes 8. For example, 3 h at
        // 150.00 plus 5 h at 120.50 gives an amount of 1052.50 and 8 hours.
        share.hours = qRound(m_pendingTotals->number(QStringLiteral("f_time")));
        share.date = m_date;
        share.shift = m_shift;
        m_store.save(share);
        m_saved = true;
        m_pendingTotals->close();
    }
    // accept ends exec in showForShare, which then closes the lists and discards the pending rows.
    accept();
}
