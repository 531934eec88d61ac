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
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("Оператор покраски"));

    painting_temp = m_store.createPendingList(this);
    painting_temp_sum = m_store.createPendingTotals(this);

    Edit1 = widgets::makeReadOnlyEdit(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(260);
    Button3 = widgets::makePickerButton(QStringLiteral("Button3"));
    DBEdit1 = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit1"));
    DBEdit2 = widgets::makeReadOnlyEdit(QStringLiteral("DBEdit2"));

    GroupBox1 = widgets::makeGroupBox(QStringLiteral("Закрыто мастером"), true);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *fields = new QGridLayout(GroupBox1);
    fields->addWidget(widgets::makeLabel(QStringLiteral("ФИО")), 0, 0);
    fields->addWidget(Edit1, 0, 1, 1, 3);
    fields->addWidget(Button3, 0, 4);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Сумма (р.)")), 1, 0);
    fields->addWidget(DBEdit1, 1, 1);
    fields->addWidget(widgets::makeLabel(QStringLiteral("Время (ч.)")), 1, 2);
    fields->addWidget(DBEdit2, 1, 3);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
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
    DBGrid1->setColumns(columns);
    DBGrid1->setDataset(painting_temp);
    DBGrid1->setMinimumSize(520, 260);

    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button7 = widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    auto *side = new QVBoxLayout;
    side->addWidget(Button5);
    side->addWidget(Button7);
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(side);

    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Сохранить"));
    Button1->setDefault(true);
    Button2 = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    widgets::showFieldIn(DBEdit1, painting_temp_sum, QStringLiteral("f_count"));
    widgets::showFieldIn(DBEdit2, painting_temp_sum, QStringLiteral("f_time"));

    using widgets::guard;
    connect(this, &widgets::Form::activated, this, [this] { FormActivate(); });
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(Button5, &QPushButton::clicked, this, guard([this] { Button5Click(); }));
    connect(Button7, &QPushButton::clicked, this, guard([this] { Button7Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

bool PaintingOperatorWindow::showForShare(Mode mode, int shift, const QDate &date)
{
    const bool painting = mode == Painting;
    setWindowTitle(painting ? QStringLiteral("Оператор покраски")
                            : QStringLiteral("Подсобный рабочий"));
    // A painting operator shares in the painting kinds' records only.
    m_chooser.keepPaintingKinds(painting);
    m_shift = shift;
    m_date = date;
    m_saved = false;
    ShareFactor = painting ? core::kPaintingShareRate : core::kCrewShareRate;
    Edit1->clear();
    painting_temp->close();
    painting_temp_sum->close();
    painting_temp->setParam(QStringLiteral("p_id"), 0);
    WorkerId = 0;
    // Shares left by a window that never closed, at any workstation.
    if (!m_readOnly)
        m_store.removeAbandoned();
    exec();
    // Whatever closed the window, what was not saved goes.
    painting_temp->close();
    painting_temp_sum->close();
    if (WorkerId != 0 && !m_readOnly)
        m_store.discardPending(WorkerId);
    return m_saved;
}

void PaintingOperatorWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    Button1->setEnabled(!readOnly);
    if (readOnly) {
        Button5->setEnabled(false);
        Button7->setEnabled(false);
    }
}

int PaintingOperatorWindow::shareOperation() const
{
    return core::shareOperation(ShareFactor);
}

void PaintingOperatorWindow::closeLists()
{
    painting_temp->close();
    painting_temp_sum->close();
}

void PaintingOperatorWindow::openLists()
{
    for (db::Dataset *ds : {painting_temp, painting_temp_sum}) {
        ds->close();
        ds->setParam(QStringLiteral("p_id"), WorkerId);
        ds->open();
    }
}

void PaintingOperatorWindow::FormActivate()
{
    Button5->setEnabled(false);
    Button7->setEnabled(false);
}

void PaintingOperatorWindow::Button3Click()
{
    const int previous = WorkerId;
    const std::optional<PickedWorker> worker = m_workers.pick(WorkerListDialog::Purpose::Share);
    if (worker) {
        Edit1->setText(worker->name);
        WorkerId = worker->id;
    }
    closeLists();
    if (WorkerId == 0)
        return;
    // The pending rows of the worker set before go, picked again, replaced or
    // kept by a cancelled pick, and so do earlier rows of a newly picked one.
    if (!m_readOnly)
        m_store.restartPending(previous, WorkerId);
    openLists();
    Button5->setEnabled(!m_readOnly);
    Button7->setEnabled(!m_readOnly);
}

void PaintingOperatorWindow::Button5Click()
{
    if (WorkerId == 0 || m_readOnly)
        return;
    m_chooser.showForShift(m_shift, m_date);
}

void PaintingOperatorWindow::Button7Click()
{
    if (m_readOnly || !painting_temp->isOpen() || painting_temp->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    m_store.removePendingRow(painting_temp->integer(QStringLiteral("id")));
    openLists();
}

void PaintingOperatorWindow::Button1Click()
{
    if (m_readOnly)
        return;
    if (painting_temp->isOpen() && !painting_temp->isEmpty()) {
        painting_temp_sum->first();
        db::ShareRecord share;
        share.workerId = painting_temp->integer(QStringLiteral("id_p"));
        share.operation = shareOperation();
        // The total is rate x hours summed; rates have two places and hours are
        // whole, so the total has two places and the hours stay whole.
        share.amount = painting_temp_sum->number(QStringLiteral("f_count"));
        share.hours = qRound(painting_temp_sum->number(QStringLiteral("f_time")));
        share.date = m_date;
        share.shift = m_shift;
        m_store.save(share);
        m_saved = true;
        painting_temp_sum->close();
    }
    accept();
}
