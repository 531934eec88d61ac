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

bool isWeekend(const QDate &date)
{
    return date.dayOfWeek() >= Qt::Saturday;
}

} // namespace

HourWorkListWindow::HourWorkListWindow(db::HourWorkStore &store, HourWorkEntryDialog &entry,
                                       QWidget *parent)
    : widgets::Form(parent), m_store(store), m_entry(entry)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("Хоз. работы (25)"));

    fatigue = m_store.createDayList(this);

    using widgets::column;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    DBGrid1 = new widgets::DataGrid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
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
    const int widths[] = {170, 230, 120, 70, 60, 80, 45};
    for (int i = 0; i < 7; ++i)
        columns[i].width = widths[i];
    DBGrid1->setColumns(columns);
    DBGrid1->setDataset(fatigue);
    DBGrid1->setMinimumSize(820, 400);

    Button5 = widgets::makeButton(QStringLiteral("Button5"), QStringLiteral("Добавить"));
    Button6 = widgets::makeButton(QStringLiteral("Button6"), QStringLiteral("Изменить"));
    Button7 = widgets::makeButton(QStringLiteral("Button7"), QStringLiteral("Удалить"));
    Button1 = widgets::makeButton(QStringLiteral("Button1"), QStringLiteral("Расчитать ср.сд."));
    DTPcker1 = widgets::makeDatePicker(QStringLiteral("DTPcker1"));
    CBox1 = widgets::makeCheckBox(QStringLiteral("CBox1"), QStringLiteral("Выходной"));
    CBox1->setAutoFillBackground(true);
    Button8 = widgets::makeButton(QStringLiteral("Button8"), QStringLiteral("Выход"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button5);
    buttons->addWidget(Button6);
    buttons->addWidget(Button7);
    buttons->addWidget(Button1);
    buttons->addWidget(DTPcker1);
    buttons->addWidget(CBox1);
    buttons->addStretch();
    buttons->addWidget(Button8);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);

    using widgets::guard;
    connect(this, &widgets::Form::activated, this, guard([this] { FormActivate(); }));
    connect(DTPcker1, &QDateEdit::dateChanged, this, guard([this] { DTPcker1Change(); }));
    connect(CBox1, &QCheckBox::toggled, this, [this] { updateDayOffLook(); });
    connect(Button5, &QPushButton::clicked, this, guard([this] { Button5Click(); }));
    connect(Button6, &QPushButton::clicked, this, guard([this] { Button6Click(); }));
    connect(DBGrid1, &widgets::DataGrid::rowDoubleClicked, this, guard([this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, guard([this] { Button7Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button8, &QPushButton::clicked, this, &QDialog::reject);
    updateDayOffLook();
    setFixedSize(sizeHint());
}

void HourWorkListWindow::showForDay(const QDate &date)
{
    // Not a change of the date by the user: "Выходной" stays as it is.
    {
        const QSignalBlocker blocker(DTPcker1);
        DTPcker1->setDate(date);
    }
    exec();
}

void HourWorkListWindow::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QPushButton *b : {Button5, Button6, Button7, Button1})
        b->setEnabled(!readOnly);
}

void HourWorkListWindow::FormActivate()
{
    ShiftNumber = 1;
    fatigue->close();
    fatigue->setParam(QStringLiteral("d_date"), DTPcker1->date());
    fatigue->open();
}

void HourWorkListWindow::DTPcker1Change()
{
    CBox1->setChecked(isWeekend(DTPcker1->date()));
    fatigue->close();
    fatigue->setParam(QStringLiteral("d_date"), DTPcker1->date());
    fatigue->open();
}

void HourWorkListWindow::updateDayOffLook()
{
    const bool on = CBox1->isChecked();
    QPalette pal = palette();
    if (on)
        pal.setColor(QPalette::Window, QColor(255, 0, 0));
    CBox1->setPalette(pal);
    widgets::setBold(CBox1, on);
}

HourWorkListDay HourWorkListWindow::shownDay() const
{
    return {DTPcker1->date(), CBox1->isChecked(), ShiftNumber};
}

std::optional<db::HourWorkRow> HourWorkListWindow::shownRow() const
{
    if (fatigue->isEmpty())
        return std::nullopt;
    db::HourWorkRow row;
    row.id = fatigue->integer(QStringLiteral("id"));
    row.workerName = fatigue->field(QStringLiteral("fio")).toString();
    row.groupCaption = fatigue->field(QStringLiteral("s_caption")).toString();
    row.hoursText = fatigue->text(QStringLiteral("cnt"));
    row.workerId = fatigue->integer(QStringLiteral("id_p"));
    row.kind = fatigue->integer(QStringLiteral("id_o"));
    row.groupId = fatigue->integer(QStringLiteral("id_nom"));
    row.hours = fatigue->integer(QStringLiteral("cnt"));
    row.price = fatigue->field(QStringLiteral("price"));
    row.dayOff = fatigue->integer(QStringLiteral("i_holiday"));
    row.night = fatigue->integer(QStringLiteral("i_night"));
    row.date = fatigue->field(QStringLiteral("d_date")).toDate();
    return row;
}

void HourWorkListWindow::reread(int rec)
{
    fatigue->close();
    fatigue->open();
    if (rec > 0)
        fatigue->setRecNo(rec);
}

void HourWorkListWindow::Button5Click()
{
    if (m_readOnly)
        return;
    const int rec = fatigue->recNo();
    if (m_entry.showForNew(shownDay()))
        reread(rec);
}

void HourWorkListWindow::Button6Click()
{
    if (m_readOnly)
        return;
    const int rec = fatigue->recNo();
    if (m_entry.showForChange(shownRow(), shownDay()))
        reread(rec);
}

void HourWorkListWindow::Button7Click()
{
    if (m_readOnly || !fatigue->isOpen() || fatigue->isEmpty())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?")))
        return;
    const int rec = fatigue->recNo();
    // A row deleted meanwhile elsewhere is gone already: the list shows it so.
    m_store.remove(fatigue->integer(QStringLiteral("id")));
    reread(rec);
}

void HourWorkListWindow::Button1Click()
{
    if (m_readOnly)
        return;
    const int rec = fatigue->recNo();
    {
        const widgets::WaitCursor wait;
        m_store.priceAveragePieceRateRows(DTPcker1->date());
    }
    reread(rec);
}
