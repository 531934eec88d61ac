/*
 * Lists the records of one shift and date that have hours, and turns the one the user chooses into
 * a pending share row for the worker in the current Share. showForShift stores the Share and
 * reopens the list before the modal run. chooseRecord asks for the hours and computes the rate
 * from the record's sum, the share factor and the record's time. It then writes the row between
 * the Share's beforeWrite and afterWrite callbacks.
 */
#include "ui/entry/operation_chooser_dialog.h"

#include "core/pricing.h"
#include "db/dataset.h"
#include "db/record_store.h"
#include "db/sql_error.h"
#include "ui/reference/hours_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

OperationChooserDialog::OperationChooserDialog(db::RecordStore &records, HoursDialog &hours,
                                               QWidget *parent)
    : widgets::Form(parent), m_records(records), m_hoursDialog(hours)
{
    setObjectName(QStringLiteral("TForm134"));
    setWindowTitle(QStringLiteral("Выбор операции (134)"));

    m_shiftRecords = m_records.recordsWithHours(this);

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_recordsGrid = new widgets::DataGrid;
    m_recordsGrid->setObjectName(QStringLiteral("DBGrid2"));
    m_recordsGrid->setColumns(
        {widgets::column(QStringLiteral("marka"), QStringLiteral("Марка изделия")),
         widgets::column(QStringLiteral("vid"), QStringLiteral("Операция")),
         widgets::column(QStringLiteral("color"), QStringLiteral("Цвет"), Qt::AlignCenter),
         widgets::column(QStringLiteral("f_summ"), QStringLiteral("Сумма (р.)"), right),
         widgets::column(QStringLiteral("t_time"), QStringLiteral("Время (ч.)"), right)});
    m_recordsGrid->setDataset(m_shiftRecords);
    m_recordsGrid->setMinimumSize(560, 320);

    m_chooseButton = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Выбрать"));
    m_chooseButton->setDefault(true);
    m_exitButton = widgets::makeButton(QStringLiteral("Button2"), QStringLiteral("Выход"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chooseButton);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_recordsGrid);
    layout->addLayout(buttons);

    using widgets::guard;
    connect(m_chooseButton, &QPushButton::clicked, this, guard([this] { chooseRecord(); }));
    connect(m_recordsGrid, &widgets::DataGrid::rowDoubleClicked, this,
            guard([this] { chooseRecord(); }));
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

void OperationChooserDialog::showForShift(int shift, const QDate &date, const Share &share)
{
    // Kept for chooseRecord, which does nothing until a showing has set it.
    m_share = share;
    m_shiftRecords->close();
    m_shiftRecords->setParam(QStringLiteral("i_smena"), shift);
    m_shiftRecords->setParam(QStringLiteral("d_date"), date);
    m_shiftRecords->open();
    exec();
}

void OperationChooserDialog::keepPaintingKinds(bool on)
{
    // Works on the very dataset this dialog shows, through RecordStore.
    db::RecordStore::keepPaintingKinds(*m_shiftRecords, on);
}

void OperationChooserDialog::chooseRecord()
{
    // Nothing is chosen when there is no share yet, the role is read-only, or there is no current
    // record.
    if (!m_share || m_share->readOnly || !m_shiftRecords->isOpen() || m_shiftRecords->isEmpty())
        return;
    // Cancelled, or no hours above 0: the chooser stays open for another choice.
    const std::optional<int> hours = m_hoursDialog.ask(m_share->workerName);
    if (!hours)
        return;
    m_hours = *hours;
    // Records listed here have a time above 0.
    m_rate = core::shareRate(m_shiftRecords->number(QStringLiteral("f_summ")), m_share->factor,
                             m_shiftRecords->number(QStringLiteral("t_time")));
    // The callbacks run around the write whether or not it succeeds, so the caller's lists are
    // reopened even after an error. The dialog then closes in every case.
    if (m_share->beforeWrite)
        m_share->beforeWrite();
    try {
        // m_hours is whole here, since it was set from an int.
        m_records.addPendingShare({m_shiftRecords->integer(QStringLiteral("i_id")),
                                   m_share->workerId,
                                   m_shiftRecords->integer(QStringLiteral("o_id")), m_rate,
                                   int(m_hours), m_shiftRecords->integer(QStringLiteral("color"))});
    } catch (const db::ConnectionLost &e) {
        // A lost connection gets its own message; any other SQL error gets the pair below.
        widgets::Messages::connectionLost(e);
    } catch (const db::SqlError &e) {
        // The user's message first, then what the server said.
        widgets::Messages::error(QStringLiteral("Ошибка"),
                                 QStringLiteral("Невозможно сохранить данные в БД!"));
        widgets::Messages::sqlError(e);
    }
    if (m_share->afterWrite)
        m_share->afterWrite();
    accept();
}
