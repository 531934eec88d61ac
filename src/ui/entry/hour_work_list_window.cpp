/*
 * Shows one day's hour-work rows in a grid and lets the user add, change or delete them through
 * the entry dialog, or price the average piece rate. The date picker's date is the list's d_date
 * parameter. activate and dateChanged reopen the list for that date, and each write reopens it
 * through reread, which keeps the record position. shownDay and shownRow pack the picker, the
 * "Выходной" box, the shift and the current record for the entry dialog, whose true result is the
 * signal to read the rows again. In read-only mode the writing buttons are disabled and their
 * slots return at once.
 */
#include "ui/entry/hour_work_list_window.h"

#include "db/dataset.h"
#include "db/hour_work_store.h"
#include "ui/entry/hour_work_entry_dialog.h"
#include "ui/widgets/controls.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/wait_cursor.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

namespace {

// Qt numbers the days Monday 1 to Sunday 7, so only Saturday (6) and Sunday (7) reach
// Qt::Saturday; a Friday, 5, does not.
bool isWeekend(const QDate &date)
{
    return date.dayOfWeek() >= Qt::Saturday;
}

} // namespace

HourWorkListWindow::HourWorkListWindow(db::HourWorkStore &store, HourWorkEntryDialog &entry,
                                       QWidget *parent)
    : widgets::Form(parent), m_store(store), m_entry(entry)
{
    setObjectName(QStringLiteral("TForm25"));
    setWindowTitle(QStringLiteral("Хоз. работы (25)"));

    m_rows = m_store.createDayList(this);

    using widgets::column;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_grid = new widgets::DataGrid;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // Widths fixed: fitted to the first day shown, they would cut longer names later.
    QVector<models::GridColumn> columns{
        column(QStringLiteral("fio"), QStringLiteral("ФИО")),
        column(QStringLiteral("s_caption"), QStringLiteral("Номенклатура")),
        column(QStringLiteral("vid"), QStringLiteral("Работа")),
        column(QStringLiteral("price"), QStringLiteral("Цена"), right),
        column(QStringLiteral("cnt"), QStringLiteral("Кол-во"), right),
        column(QStringLiteral("summ"), QStringLiteral("Итого"), right),
        column(QStringLiteral("s_holiday"), QStringLiteral("Вых."), Qt::AlignCenter),
        column(QStringLiteral("s_night"), QStringLiteral("Ноч."), Qt::AlignCenter)};
    // Seven widths for the first seven columns, in order; the eighth, "Ноч.", keeps whatever width
    // its column was built with.
    const int widths[] = {170, 230, 120, 70, 60, 80, 45};
    for (int i = 0; i < 7; ++i)
        columns[i].width = widths[i];
    m_grid->setColumns(columns);
    m_grid->setDataset(m_rows);
    m_grid->setMinimumSize(820, 400);

    m_addButton = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    m_changeButton = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Изменить"));
    m_deleteButton = widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    m_averageRateButton =
        widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Расчитать ср.сд."));
    m_datePicker = widgets::makeDatePicker(QStringLiteral("DTPcker1"));
    m_dayOffBox = widgets::makeCheckBox(QStringLiteral("CBox1"), QStringLiteral("Выходной"));
    m_dayOffBox->setAutoFillBackground(true);
    m_exitButton = widgets::makeButton(QStringLiteral("Button8"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_changeButton);
    buttons->addWidget(m_deleteButton);
    buttons->addWidget(m_averageRateButton);
    buttons->addWidget(m_datePicker);
    buttons->addWidget(m_dayOffBox);
    buttons->addStretch();
    buttons->addWidget(m_exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);

    using widgets::guard;
    connect(this, &widgets::Form::activated, this, guard([this] { activate(); }));
    connect(m_datePicker, &QDateEdit::dateChanged, this, guard([this] { dateChanged(); }));
    // Runs on every toggle, whether from the user or from dateChanged, so the box's colour always
    // follows its state.
    connect(m_dayOffBox, &QCheckBox::toggled, this, [this] { updateDayOffLook(); });
    connect(m_addButton, &QPushButton::clicked, this, guard([this] { addRow(); }));
    connect(m_changeButton, &QPushButton::clicked, this, guard([this] { changeRow(); }));
    connect(m_grid, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { changeRow(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guard([this] { deleteRow(); }));
    connect(m_averageRateButton, &QPushButton::clicked, this,
            guard([this] { priceAverageRate(); }));
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Paints the box once for its starting state, since no toggle has fired yet.
    updateDayOffLook();
    setFixedSize(sizeHint());
}

void HourWorkListWindow::showForDay(const QDate &date)
{
    // Not a change of the date by the user: "Выходной" stays as it is.
    {
        // Blocking the picker's signals skips dateChanged, which would otherwise reset "Выходной"
        // from the weekday and reopen the list.
        const QSignalBlocker blocker(m_datePicker);
        m_datePicker->setDate(date);
    }
    exec();
}

void HourWorkListWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QPushButton *b : {m_addButton, m_changeButton, m_deleteButton, m_averageRateButton})
        b->setEnabled(!readOnly);
}

void HourWorkListWindow::activate()
{
    // Each activation restarts the shift at 1 and reopens the list for the picker's date. The list
    // is closed before its parameter is set, the order every list here follows.
    m_shift = 1;
    m_rows->close();
    m_rows->setParam(QStringLiteral("d_date"), m_datePicker->date());
    m_rows->open();
}

void HourWorkListWindow::dateChanged()
{
    // A user's date change resets "Выходной" to match the weekday; for example, moving to a Sunday
    // checks it, and the toggle then repaints the box.
    m_dayOffBox->setChecked(isWeekend(m_datePicker->date()));
    m_rows->close();
    m_rows->setParam(QStringLiteral("d_date"), m_datePicker->date());
    m_rows->open();
}

void HourWorkListWindow::updateDayOffLook()
{
    const bool on = m_dayOffBox->isChecked();
    // Starts from the window's own palette each time, so unchecking drops the red and returns the
    // window's background.
    QPalette pal = palette();
    if (on)
        pal.setColor(QPalette::Window, QColor(255, 0, 0));
    m_dayOffBox->setPalette(pal);
    widgets::setBold(m_dayOffBox, on);
}

HourWorkListDay HourWorkListWindow::shownDay() const
{
    return {m_datePicker->date(), m_dayOffBox->isChecked(), m_shift};
}

std::optional<db::HourWorkRow> HourWorkListWindow::shownRow() const
{
    // An empty list gives none, so the entry opens with empty boxes.
    if (m_rows->isEmpty())
        return std::nullopt;
    db::HourWorkRow row;
    row.id = m_rows->integer(QStringLiteral("id"));
    row.workerName = m_rows->field(QStringLiteral("fio")).toString();
    row.groupCaption = m_rows->field(QStringLiteral("s_caption")).toString();
    // The hours go both as the text shown and as an integer.
    row.hoursText = m_rows->text(QStringLiteral("cnt"));
    row.workerId = m_rows->integer(QStringLiteral("id_p"));
    row.kind = m_rows->integer(QStringLiteral("id_o"));
    row.groupId = m_rows->integer(QStringLiteral("id_nom"));
    row.hours = m_rows->integer(QStringLiteral("cnt"));
    row.price = m_rows->field(QStringLiteral("price"));
    row.dayOff = m_rows->integer(QStringLiteral("i_holiday"));
    row.night = m_rows->integer(QStringLiteral("i_night"));
    row.date = m_rows->field(QStringLiteral("d_date")).toDate();
    return row;
}

void HourWorkListWindow::reread(int rec)
{
    m_rows->close();
    m_rows->open();
    // Close and open keep the d_date parameter set earlier. A rec of 0 or below leaves the list on
    // whatever record open gives.
    if (rec > 0)
        m_rows->setRecNo(rec);
}

void HourWorkListWindow::addRow()
{
    if (m_readOnly)
        return;
    // The position is taken before the entry runs so reread can return to it. The list is read
    // again only when the entry reports "Записать".
    const int rec = m_rows->recNo();
    if (m_entry.showForNew(shownDay()))
        reread(rec);
}

void HourWorkListWindow::changeRow()
{
    if (m_readOnly)
        return;
    const int rec = m_rows->recNo();
    if (m_entry.showForChange(shownRow(), shownDay()))
        reread(rec);
}

void HourWorkListWindow::deleteRow()
{
    // An open, non-empty list is required because the id below is read from the current record.
    if (m_readOnly || !m_rows->isOpen() || m_rows->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    const int rec = m_rows->recNo();
    // A row deleted meanwhile elsewhere is gone already: the list shows it so.
    m_store.remove(m_rows->integer(QStringLiteral("id")));
    reread(rec);
}

void HourWorkListWindow::priceAverageRate()
{
    if (m_readOnly)
        return;
    const int rec = m_rows->recNo();
    {
        const widgets::WaitCursor wait;
        // The wait cursor's scope ends before reread, so it covers the pricing only.
        m_store.priceAveragePieceRateRows(m_datePicker->date());
    }
    reread(rec);
}
