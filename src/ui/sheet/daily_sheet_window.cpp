/*
 * Runs the daily work sheet. Four shift radio buttons (three shifts and overtime) choose which
 * per-shift dataset the records grid shows, and the date picker writes its date into the "data"
 * parameter of every shift dataset before reopening them. Add, change, copy, delete and the
 * confirmation toggle go through the record editor, the record store and the sheet store. Each
 * then reopens or refreshes a shift dataset so the grid shows the result; m_shift and the picked
 * date are the state these actions share. The menu bar and the lower buttons open the windows
 * handed in through m_windows, with most handlers wrapped in widgets::guard or guarded. A
 * 30-second timer compares this build's stamp with the one the sheet store returns.
 */
#include "ui/sheet/daily_sheet_window.h"

#include "core/number_format.h"
#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/record_store.h"
#include "db/sheet_store.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/operation_chooser_dialog.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/entry/record_editor_dialog.h"
#include "ui/reference/nomenclature_group_list_dialog.h"
#include "ui/reference/operation_kind_list_dialog.h"
#include "ui/reference/operation_list_dialog.h"
#include "ui/reference/product_list_dialog.h"
#include "ui/reference/worker_list_dialog.h"
#include "ui/reports/reports_window.h"
#include "ui/timesheets/nomenclature_timesheet_window.h"
#include "ui/timesheets/payroll_summary_window.h"
#include "ui/timesheets/piecework_timesheet_window.h"
#include "ui/timesheets/shift_timesheet_window.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/guard.h"
#include "ui/widgets/lookup_combo_box.h"
#include "ui/widgets/messages.h"
#include "ui/widgets/wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Green marks the checked shift button and confirmed records in the "ok" column; red marks
// unconfirmed records and a checked day-off box.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// dayOfWeek runs from 1 (Monday) to 7 (Sunday), so only Saturday (6) and Sunday (7) pass; Friday
// gives 5 and fails.
bool isWeekend(const QDate &date)
{
    return date.dayOfWeek() >= Qt::Saturday;
}

// The match is exact and case-sensitive, so "OK", an empty value or any other text counts as
// unconfirmed; the caller does any trimming.
bool isConfirmed(const QString &ok)
{
    return ok == QStringLiteral("ok") || ok == QStringLiteral("да");
}

// Enter in the date picker counts as choosing the date.
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter))
    {
    }

protected:
    // Return and Enter key presses run the callback and return true, so the date edit never gets
    // those keys; every other event goes on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onEnter;
};

} // namespace

DailySheetWindow::DailySheetWindow(db::Database &database, db::RecordStore &records,
                                   db::SheetStore &sheetStore, const core::BuildStamp &build,
                                   const Windows &windows, QWidget *parent)
    : widgets::Form(parent)
    , m_database(database)
    , m_records(records)
    , m_sheetStore(sheetStore)
    , m_build(build)
    , m_windows(windows)
{
    // Object names match the ones set on the other widgets and actions below, so they stay
    // addressable by name.
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Табель"));
    // A fixed border: the sheet keeps its size and offers no maximise.
    setFixedSize(1100, 640);
    // The maximise hints are cleared as well as the size being fixed, so the title bar offers no
    // way to resize the sheet.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint));

    // Auto-filled background lets the Window colour that updateShiftLook sets on a shift button
    // actually paint behind it.
    auto makeShift = [this](const char *name, const QString &caption) {
        auto *b = new QRadioButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoFillBackground(true);
        return b;
    };
    m_shift1Radio = makeShift("RadioButton1", QStringLiteral("Смена №1"));
    m_shift2Radio = makeShift("RadioButton2", QStringLiteral("Смена №2"));
    m_shift3Radio = makeShift("RadioButton3", QStringLiteral("Смена №3"));
    m_overtimeRadio = makeShift("RadioButton4", QStringLiteral("Переработка"));
    // Checking shift 1 here emits no handled signal, because the toggled connections are made
    // further down; the grid is pointed at Smena1 directly instead.
    m_shift1Radio->setChecked(true);

    m_dayOffBox = new QCheckBox(QStringLiteral("Выходной"), this);
    m_dayOffBox->setObjectName(QStringLiteral("CBox1"));
    m_dateEdit = new QDateEdit(QDate::currentDate(), this);
    m_dateEdit->setObjectName(QStringLiteral("DateT"));
    m_dateEdit->setCalendarPopup(true);
    m_dateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));

    m_recordsGrid = new widgets::DataGrid(this);
    m_recordsGrid->setObjectName(QStringLiteral("DBGrid2"));
    m_recordsGrid->setTitlesBold(true);
    const auto center = Qt::AlignCenter;
    m_recordsGrid->setColumns({
        {QStringLiteral("fio"),
         QStringLiteral("Фамилия И.О."),
         true,
         Qt::AlignLeft | Qt::AlignVCenter,
         135,
         {}},
        {QStringLiteral("marka"),
         QStringLiteral("Марка изделия"),
         true,
         Qt::AlignLeft | Qt::AlignVCenter,
         185,
         {}},
        {QStringLiteral("vid"),
         QStringLiteral("Операция"),
         true,
         Qt::AlignLeft | Qt::AlignVCenter,
         200,
         {}},
        {QStringLiteral("nmn"),
         QStringLiteral("Вид"),
         true,
         Qt::AlignLeft | Qt::AlignVCenter,
         130,
         {}},
        {QStringLiteral("color"), QStringLiteral("Цвет"), true, center, 45, {}},
        {QStringLiteral("time"),
         QStringLiteral("Часы"),
         true,
         Qt::AlignRight | Qt::AlignVCenter,
         45,
         {}},
        {QStringLiteral("kol_vo"),
         QStringLiteral("Кол-во"),
         true,
         Qt::AlignRight | Qt::AlignVCenter,
         55,
         {}},
        {QStringLiteral("brak"),
         QStringLiteral("Брак"),
         true,
         Qt::AlignRight | Qt::AlignVCenter,
         45,
         {}},
        {QStringLiteral("summa"),
         QStringLiteral("Итого (р.)"),
         true,
         Qt::AlignRight | Qt::AlignVCenter,
         80,
         {}},
        {QStringLiteral("prize"),
         QStringLiteral("Премия (%)"),
         false,
         Qt::AlignRight | Qt::AlignVCenter,
         0,
         {}},
        {QStringLiteral("ok"), QStringLiteral("OK"), true, center, 35, {}},
        {QStringLiteral("vvod"), QStringLiteral("Заведен"), true, center, 85, {}},
    });
    // Only the "ok" column gets a custom look: bold, green when the trimmed value is confirmed,
    // red otherwise; every other cell keeps the default look.
    m_recordsGrid->setCellLook([](const db::Dataset &ds, int row, const models::GridColumn &col) {
        models::CellLook look;
        if (col.field == QLatin1String("ok")) {
            look.bold = true;
            look.text = isConfirmed(ds.value(row, QStringLiteral("ok")).toString().trimmed())
                            ? kGreen
                            : kRed;
        }
        return look;
    });

    // With auto-default off, a focused push button does not become the default button, so Enter
    // does not press it.
    auto makeButton = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_addButton = makeButton("Button1", QStringLiteral("Добавить"));
    m_changeButton = makeButton("Button2", QStringLiteral("Изменить"));
    m_deleteButton = makeButton("Button3", QStringLiteral("Удалить"));
    m_paintingButton = makeButton("Button6", QStringLiteral("Покраска"));
    m_crewButton = makeButton("Button7", QStringLiteral("Бригада"));
    m_refreshButton = makeButton("Button8", QStringLiteral("Обновить"));
    m_hourWorkButton = makeButton("Button5", QStringLiteral("Ср.сд./хоз. работы"));
    m_exitButton = makeButton("Button4", QStringLiteral("Выход"));

    // The copy action is reachable only through the Add button's right-click menu built below.
    m_copyAction = new QAction(QStringLiteral("Копия"), this);
    m_copyAction->setObjectName(QStringLiteral("Copy1"));
    m_addButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_addButton, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(m_copyAction);
        menu.exec(m_addButton->mapToGlobal(pos));
    });

    // The menu bar must exist before the layout is built, since setMenuBar below takes m_mainMenu.
    buildMenu();

    auto *top = new QHBoxLayout;
    for (QWidget *w :
         {static_cast<QWidget *>(m_shift1Radio), static_cast<QWidget *>(m_shift2Radio),
          static_cast<QWidget *>(m_shift3Radio), static_cast<QWidget *>(m_overtimeRadio),
          static_cast<QWidget *>(m_dayOffBox), static_cast<QWidget *>(m_dateEdit)})
        top->addWidget(w);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b :
         {m_addButton, m_changeButton, m_deleteButton, m_paintingButton, m_crewButton})
        bottom->addWidget(b);
    bottom->addStretch();
    for (QPushButton *b : {m_refreshButton, m_hourWorkButton, m_exitButton})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_mainMenu);
    layout->addLayout(top);
    layout->addWidget(m_recordsGrid, 1);
    layout->addLayout(bottom);

    // m_actedRecords starts as Smena1, so openPainting has a dataset to refresh before any record
    // action has set it.
    m_actedRecords = m_database.Smena1;
    m_recordsGrid->setDataset(m_database.Smena1);
    // What the open editor writes shows at once, behind it.
    m_windows.recordEditor.setSheetRefresh([this] { shiftDataset()->refresh(); });

    m_versionTimer = new QTimer(this);
    m_versionTimer->setObjectName(QStringLiteral("Timer1"));
    // The interval is 30000 ms, i.e. one version check every 30 seconds while the window exists.
    m_versionTimer->setInterval(30000);
    connect(m_versionTimer, &QTimer::timeout, this, [this] {
        // A tick while a check or its message box is still open is skipped: a
        // lost server would otherwise stack a box every 30 seconds.
        if (m_versionCheckOpen)
            return;
        m_versionCheckOpen = true;
        widgets::guarded([this] { checkVersion(); });
        m_versionCheckOpen = false;
    });
    m_versionTimer->start();

    using widgets::guard;
    const QRadioButton *shifts[] = {m_shift1Radio, m_shift2Radio, m_shift3Radio, m_overtimeRadio};
    // Button i stands for shift i + 1, so overtime is shift 4. Only the button that turns on calls
    // selectShift; the one turning off sends toggled(false), which is ignored, so each change
    // loads once.
    for (int i = 0; i < 4; ++i) {
        connect(shifts[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                selectShift(i + 1);
        });
    }
    // setChecked from activate and loadDate also emits toggled, so programmatic day-off changes
    // recolour the box too.
    connect(m_dayOffBox, &QCheckBox::toggled, this, [this] { updateDayOffLook(); });
    // Queued, so loadDate runs from the event loop after the calendar's click has been fully
    // handled, and reads the date edit afterwards.
    connect(m_dateEdit->calendarWidget(), &QCalendarWidget::clicked, this,
            guard([this] { loadDate(); }), Qt::QueuedConnection);
    connect(m_dateEdit->calendarWidget(), &QCalendarWidget::activated, this,
            guard([this] { loadDate(); }), Qt::QueuedConnection);
    // An event filter is not a signal connection, so the guard is applied inside the callback with
    // guarded instead of guard.
    m_dateEdit->installEventFilter(
        new EnterFilter(this, [this] { widgets::guarded([this] { loadDate(); }); }));
    connect(m_refreshButton, &QPushButton::clicked, this, guard([this] { refresh(); }));
    connect(m_addButton, &QPushButton::clicked, this, guard([this] { addRecord(); }));
    connect(m_changeButton, &QPushButton::clicked, this, guard([this] { changeRecord(); }));
    connect(m_copyAction, &QAction::triggered, this, guard([this] { copyRecord(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guard([this] { deleteRecord(); }));
    connect(m_recordsGrid, &widgets::DataGrid::rowDoubleClicked, this,
            guard([this] { toggleConfirmation(); }));
    connect(m_paintingButton, &QPushButton::clicked, this,
            guard([this] { openPaintingOperator(); }));
    connect(m_crewButton, &QPushButton::clicked, this, guard([this] { openCrewHelper(); }));
    connect(m_hourWorkButton, &QPushButton::clicked, this, guard([this] { openHourWork(); }));
    connect(m_exitButton, &QPushButton::clicked, this, [this] { reject(); });
    // Each time the form emits activated, the sheet resets to today and reloads shift 1.
    connect(this, &widgets::Form::activated, this, guard([this] { activate(); }));

    // Connections above were made after the initial check states were set, so both looks are
    // applied once here by hand.
    updateShiftLook();
    updateDayOffLook();
}

void DailySheetWindow::buildMenu()
{
    m_mainMenu = new QMenuBar(this);
    m_mainMenu->setObjectName(QStringLiteral("MainMenu"));
    // Every menu handler runs through widgets::guarded, like the buttons wired with guard in the
    // constructor.
    auto item = [this](QMenu *menu, const QString &caption, std::function<void()> handler) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [handler] { widgets::guarded(handler); });
        return a;
    };
    m_referenceMenu = m_mainMenu->addMenu(QStringLiteral("Справочники"));
    m_referenceMenu->setObjectName(QStringLiteral("ReferenceMenu"));
    item(m_referenceMenu, QStringLiteral("Рабочие"), [this] { openWorkers(); });
    item(m_referenceMenu, QStringLiteral("Изделия"), [this] { openProducts(); });
    item(m_referenceMenu, QStringLiteral("Цены"), [this] { openPrices(); });
    item(m_referenceMenu, QStringLiteral("Операции"), [this] { openOperationKinds(); });
    item(m_referenceMenu, QStringLiteral("Ном. группы"), [this] { openNomenclatureGroups(); });

    m_timesheetMenu = m_mainMenu->addMenu(QStringLiteral("Табель"));
    m_timesheetMenu->setObjectName(QStringLiteral("TimesheetMenu"));
    // The piecework timesheet window serves four menu items, told apart only by the mode passed
    // in; the nomenclature timesheet serves two.
    item(m_timesheetMenu, QStringLiteral("Табель сделка"),
         [this] { openPieceworkTimesheet(PieceworkTimesheetWindow::Mode::Piecework); });
    item(m_timesheetMenu, QStringLiteral("Табель по сменам"), [this] { openShiftTimesheet(); });
    QMenu *utility = m_timesheetMenu->addMenu(QStringLiteral("Табель хоз. работ"));
    item(utility, QStringLiteral("По людям"),
         [this] { openPieceworkTimesheet(PieceworkTimesheetWindow::Mode::UtilityWork); });
    item(utility, QStringLiteral("По номенклатуре"),
         [this] { openNomenclatureTimesheet(NomenclatureTimesheetWindow::Mode::UtilityWork); });
    QMenu *average = m_timesheetMenu->addMenu(QStringLiteral("Табель ср. сдельная"));
    item(average, QStringLiteral("По людям"),
         [this] { openPieceworkTimesheet(PieceworkTimesheetWindow::Mode::AveragePieceRate); });
    item(average, QStringLiteral("По номенклатуре"), [this] {
        openNomenclatureTimesheet(NomenclatureTimesheetWindow::Mode::AveragePieceRate);
    });
    item(m_timesheetMenu, QStringLiteral("Общий табель"),
         [this] { openPieceworkTimesheet(PieceworkTimesheetWindow::Mode::General); });
    item(m_timesheetMenu, QStringLiteral("Общий табель ЗП"), [this] { openPayrollSummary(); });

    m_reportsMenu = m_mainMenu->addMenu(QStringLiteral("Отчеты"));
    m_reportsMenu->setObjectName(QStringLiteral("ReportsMenu"));
    item(m_reportsMenu, QStringLiteral("Сводные отчеты"), [this] { openReports(); });

    // Exit is a bare action on the menu bar, not an item inside a menu, and rejects the dialog
    // like the Exit button.
    m_exitAction = m_mainMenu->addAction(QStringLiteral("Выход"));
    m_exitAction->setObjectName(QStringLiteral("ExitMenu"));
    connect(m_exitAction, &QAction::triggered, this, [this] { reject(); });
}

db::Dataset *DailySheetWindow::shiftDataset() const
{
    // The database maps the shift number (1 to 4) to its dataset; m_shift decides which one record
    // actions use.
    return m_database.shiftDataset(m_shift);
}

void DailySheetWindow::setTimesheetMenuEnabled(bool enabled)
{
    // Disabling the menu's own action greys out the whole "Табель" menu with its submenus.
    m_timesheetMenu->menuAction()->setEnabled(enabled);
}

void DailySheetWindow::setShiftFilter(const QString &ok)
{
    // The same "ok" value goes to every shift dataset, so switching shifts never shows a
    // differently filtered list.
    for (db::Dataset *ds : m_database.shiftDatasets())
        ds->setParam(QStringLiteral("ok"), ok);
}

// Only m_shift and m_role are reset; the radio buttons and the grid's dataset are left as they
// are.
void DailySheetWindow::beginSession(core::Role role)
{
    m_shift = 1;
    m_role = role;
}

void DailySheetWindow::restrictTo(core::Role role)
{
    using core::Role;
    // Controls are only ever disabled here, never enabled, so a later call with a wider role does
    // not restore what an earlier call switched off.
    auto off = [](std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets)
            w->setEnabled(false);
    };
    auto menusOff = [this] {
        m_referenceMenu->menuAction()->setEnabled(false);
        m_timesheetMenu->menuAction()->setEnabled(false);
    };
    switch (role) {
        case Role::Full:
        case Role::Rejected:
            break;
        // Read-only turns off editing, refresh, shift and date choice and the grid itself;
        // Painting, Brigade, hour work and the Reports menu stay available.
        case Role::ReadOnly:
            off({m_addButton, m_changeButton, m_deleteButton, m_refreshButton, m_shift1Radio,
                 m_shift2Radio, m_shift3Radio, m_overtimeRadio, m_dayOffBox, m_dateEdit,
                 m_recordsGrid});
            menusOff();
            break;
        case Role::Entry:
            // Entry keeps Add; toggleConfirmation separately refuses this role.
            off({m_changeButton, m_deleteButton});
            menusOff();
            break;
        // Acceptance leaves the grid enabled, so confirmation can still be toggled by
        // double-clicking a row.
        case Role::Acceptance:
            off({m_addButton, m_changeButton, m_deleteButton});
            menusOff();
            break;
    }
}

void DailySheetWindow::checkVersion()
{
    // raiseVersion takes this build's stamp and returns a stamp; m_outdated runs only when this
    // build sorts before it and a callback has been set.
    const core::BuildStamp now = m_sheetStore.raiseVersion(m_build);
    if (m_build < now && m_outdated)
        m_outdated();
}

void DailySheetWindow::activate()
{
    // A weekend date checks the day-off box, but a weekday never unchecks it here, unlike
    // loadDate.
    m_dateEdit->setDate(QDate::currentDate());
    if (isWeekend(m_dateEdit->date()))
        m_dayOffBox->setChecked(true);
    // All shift datasets are closed and unfiltered before any is opened, so each one reopens with
    // today's date parameter.
    for (db::Dataset *ds : m_database.shiftDatasets()) {
        ds->close();
        ds->setFiltered(false);
    }
    for (db::Dataset *ds : m_database.shiftDatasets()) {
        ds->setParam(QStringLiteral("data"), m_dateEdit->date());
        ds->open();
    }
    // Only shift 1 stays open; the others load on a date change or a refresh.
    for (db::Dataset *ds : {m_database.Smena2, m_database.Smena3, m_database.Smena4})
        ds->close();
}

void DailySheetWindow::loadDate()
{
    {
        // The wait cursor lives in this inner scope, so the normal cursor is back before focus
        // moves to the grid.
        widgets::WaitCursor wait;
        for (db::Dataset *ds : m_database.shiftDatasets())
            ds->close();
        for (db::Dataset *ds : m_database.shiftDatasets()) {
            ds->setParam(QStringLiteral("data"), m_dateEdit->date());
            ds->open();
        }
        // The box is set to the weekend state in both directions, so a day-off mark made by hand
        // is lost when the date changes.
        m_dayOffBox->setChecked(isWeekend(m_dateEdit->date()));
    }
    m_recordsGrid->setFocus();
}

void DailySheetWindow::selectShift(int shift)
{
    // The grid switches to the new dataset before m_shift changes; nothing between the two reads
    // m_shift.
    m_recordsGrid->setDataset(m_database.shiftDataset(shift));
    m_shift = shift;
    updateShiftLook();
}

void DailySheetWindow::updateShiftLook()
{
    QRadioButton *buttons[] = {m_shift1Radio, m_shift2Radio, m_shift3Radio, m_overtimeRadio};
    for (QRadioButton *b : buttons) {
        // Starting from the window palette on each pass resets the shift that lost its check back
        // to the plain Button colour.
        QPalette pal = palette();
        const QColor face = b->isChecked() ? kGreen : palette().color(QPalette::Button);
        pal.setColor(QPalette::Window, face);
        pal.setColor(QPalette::Button, face);
        b->setBackgroundRole(QPalette::Window);
        b->setPalette(pal);
        QFont f = b->font();
        // Only the checked shift is bold as well as green.
        f.setBold(b->isChecked());
        b->setFont(f);
    }
}

void DailySheetWindow::updateDayOffLook()
{
    // Unchecked, the box gets the window palette back, which removes a red colour set earlier.
    QPalette pal = palette();
    if (m_dayOffBox->isChecked())
        pal.setColor(QPalette::WindowText, kRed);
    m_dayOffBox->setPalette(pal);
    QFont f = m_dayOffBox->font();
    f.setBold(m_dayOffBox->isChecked());
    m_dayOffBox->setFont(f);
}

void DailySheetWindow::reopenAllShifts()
{
    // Every dataset is closed before any is opened, reloading all shifts with their current
    // parameters, including those activate left closed.
    for (db::Dataset *ds : m_database.shiftDatasets())
        ds->close();
    for (db::Dataset *ds : m_database.shiftDatasets())
        ds->open();
}

void DailySheetWindow::refresh()
{
    widgets::WaitCursor wait;
    reopenAllShifts();
}

void DailySheetWindow::deleteRecord()
{
    db::Dataset *ds = shiftDataset();
    const QDate date = m_dateEdit->date();
    // A null id means there is no current row, so nothing is asked or deleted.
    if (ds->field(QStringLiteral("id")).isNull())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?"))) {
        // Answering no still reopens the dataset, so the grid is reloaded either way.
        ds->close();
        ds->open();
        return;
    }
    const int recordId = ds->integer(QStringLiteral("id"));
    const int workerId = ds->integer(QStringLiteral("w_id"));
    // Deletion needs the record id, the worker id, the shift and the date, all read before the
    // dataset is reopened.
    m_records.deleteRecord(recordId, workerId, m_shift, date);
    ds->close();
    ds->open();
}

void DailySheetWindow::toggleConfirmation()
{
    // The entry role cannot confirm records; the call simply returns.
    if (m_role == core::Role::Entry)
        return;
    m_actedRecords = shiftDataset();
    if (m_actedRecords->isEmpty())
        return;
    // The new state is the opposite of the current "ok" text: a confirmed row becomes unconfirmed,
    // and any other value becomes confirmed.
    m_sheetStore.setConfirmed(m_actedRecords->integer(QStringLiteral("id")),
                              !isConfirmed(m_actedRecords->text(QStringLiteral("ok"))));
    m_actedRecords->refresh();
}

void DailySheetWindow::addRecord()
{
    // The editor's sheet refresh, set in the constructor, reloads the shown shift when the new
    // record is written.
    m_actedRecords = shiftDataset();
    m_windows.recordEditor.showForNew(sheetDay());
}

RecordEditorDialog::SheetDay DailySheetWindow::sheetDay() const
{
    // The editor gets the picked date, the current shift number and whether the day is marked as a
    // day off.
    return {m_dateEdit->date(), m_shift, m_dayOffBox->isChecked()};
}

void DailySheetWindow::changeRecord()
{
    openRecord(RecordEditorDialog::Mode::ChangeRecord);
}

void DailySheetWindow::copyRecord()
{
    openRecord(RecordEditorDialog::Mode::CopyRecord);
}

void DailySheetWindow::openRecord(RecordEditorDialog::Mode mode)
{
    m_actedRecords = shiftDataset();
    // The row position is read first, so setRecNo below can put the cursor back on the same row
    // after the editor call.
    const int rec = m_actedRecords->recNo();
    if (m_actedRecords->isEmpty())
        return;
    const int operation = m_actedRecords->integer(QStringLiteral("o_id"));
    // Shares of a helper or a painting operator are changed in their own windows.
    if (operation == core::kHelperShareOperation || operation == core::kPaintingShareOperation)
        return;
    m_windows.recordEditor.showForRecord(db::listedRecord(*m_actedRecords), mode, sheetDay());
    m_actedRecords->setRecNo(rec);
}

void DailySheetWindow::openPainting(PaintingOperatorWindow::Mode mode)
{
    // The share window gets the current shift and picked date. Afterwards m_actedRecords is
    // refreshed: the dataset last set by a record action, or Smena1 before any.
    m_windows.painting.showForShare(mode, m_shift, m_dateEdit->date());
    m_actedRecords->refresh();
}

void DailySheetWindow::openPaintingOperator()
{
    openPainting(PaintingOperatorWindow::Mode::Painting);
}

void DailySheetWindow::openCrewHelper()
{
    openPainting(PaintingOperatorWindow::Mode::CrewHelper);
}

// Hour work follows the picked date; the piecework, nomenclature and payroll windows below use
// today's date instead.
void DailySheetWindow::openHourWork()
{
    m_windows.hourWork.showForDay(m_dateEdit->date());
}

void DailySheetWindow::openWorkers()
{
    m_windows.workers.showForMaintenance();
}

void DailySheetWindow::openProducts()
{
    m_windows.products.showForMaintenance();
}

void DailySheetWindow::openPrices()
{
    m_windows.prices.showForMaintenance();
}

void DailySheetWindow::openOperationKinds()
{
    m_windows.operationKinds.showForMaintenance();
}

void DailySheetWindow::openNomenclatureGroups()
{
    m_windows.nomenclatureGroups.showForMaintenance();
}

void DailySheetWindow::openReports()
{
    // The whole previous month: "по" is the first day not included.
    const QDate today = QDate::currentDate();
    // For any day in March this gives the period from 1 February up to, not including, 1 March. In
    // January, addMonths(-1) steps back into December of the previous year.
    const QDate thisMonth(today.year(), today.month(), 1);
    m_windows.reports.showForPeriod(thisMonth.addMonths(-1), thisMonth);
}

void DailySheetWindow::openShiftTimesheet()
{
    // The shift timesheet gets the picked date rather than today, unlike the other timesheets.
    m_windows.shiftTimesheet.showForMonth(m_dateEdit->date());
}

void DailySheetWindow::openPieceworkTimesheet(PieceworkTimesheetWindow::Mode mode)
{
    m_windows.pieceworkTimesheet.showForMode(mode, QDate::currentDate());
}

void DailySheetWindow::openNomenclatureTimesheet(NomenclatureTimesheetWindow::Mode mode)
{
    m_windows.nomenclatureTimesheet.showForMode(mode, QDate::currentDate());
}

void DailySheetWindow::openPayrollSummary()
{
    m_windows.payrollSummary.showForMonth(QDate::currentDate());
}
