#include "ui/sheet/daily_sheet_window.h"

#include "app/program.h"
#include "core/number_format.h"
#include "core/reserved_ids.h"
#include "db/database.h"
#include "db/sql_error.h"
#include "db/timesheet_rows.h"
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

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

bool isWeekend(const QDate &date)
{
    return date.dayOfWeek() >= Qt::Saturday;
}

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

DailySheetWindow::DailySheetWindow(Program &program, QWidget *parent)
    : widgets::Form(parent), m_program(&program), m_dm(program.DataModule6)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Табель"));
    // A fixed border: the sheet keeps its size and offers no maximise.
    setFixedSize(1100, 640);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinMaxButtonsHint));

    auto makeShift = [this](const char *name, const QString &caption) {
        auto *b = new QRadioButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoFillBackground(true);
        return b;
    };
    RadioButton1 = makeShift("RadioButton1", QStringLiteral("Смена №1"));
    RadioButton2 = makeShift("RadioButton2", QStringLiteral("Смена №2"));
    RadioButton3 = makeShift("RadioButton3", QStringLiteral("Смена №3"));
    RadioButton4 = makeShift("RadioButton4", QStringLiteral("Переработка"));
    RadioButton1->setChecked(true);

    CBox1 = new QCheckBox(QStringLiteral("Выходной"), this);
    CBox1->setObjectName(QStringLiteral("CBox1"));
    DateT = new QDateEdit(QDate::currentDate(), this);
    DateT->setObjectName(QStringLiteral("DateT"));
    DateT->setCalendarPopup(true);
    DateT->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));

    DBGrid2 = new widgets::DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setTitlesBold(true);
    const auto center = Qt::AlignCenter;
    DBGrid2->setColumns({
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
    DBGrid2->setCellLook([](const db::Dataset &ds, int row, const models::GridColumn &col) {
        models::CellLook look;
        if (col.field == QLatin1String("ok")) {
            look.bold = true;
            look.text = isConfirmed(ds.value(row, QStringLiteral("ok")).toString().trimmed())
                            ? kGreen
                            : kRed;
        }
        return look;
    });

    auto makeButton = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    Button1 = makeButton("Button1", QStringLiteral("Добавить"));
    Button2 = makeButton("Button2", QStringLiteral("Изменить"));
    Button3 = makeButton("Button3", QStringLiteral("Удалить"));
    Button6 = makeButton("Button6", QStringLiteral("Покраска"));
    Button7 = makeButton("Button7", QStringLiteral("Бригада"));
    Button8 = makeButton("Button8", QStringLiteral("Обновить"));
    Button5 = makeButton("Button5", QStringLiteral("Ср.сд./хоз. работы"));
    Button4 = makeButton("Button4", QStringLiteral("Выход"));

    Copy1 = new QAction(QStringLiteral("Копия"), this);
    Copy1->setObjectName(QStringLiteral("Copy1"));
    Button1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Button1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(Copy1);
        menu.exec(Button1->mapToGlobal(pos));
    });

    buildMenu();

    auto *top = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(RadioButton1), static_cast<QWidget *>(RadioButton2),
                       static_cast<QWidget *>(RadioButton3), static_cast<QWidget *>(RadioButton4),
                       static_cast<QWidget *>(CBox1), static_cast<QWidget *>(DateT)})
        top->addWidget(w);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {Button1, Button2, Button3, Button6, Button7})
        bottom->addWidget(b);
    bottom->addStretch();
    for (QPushButton *b : {Button8, Button5, Button4})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->addLayout(top);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(bottom);

    ver = m_dm->dataset(QStringLiteral("ver"), this);
    ver->setSql(QStringLiteral("select d, t, delim from accounts_dep.ver"));
    updtOK = m_dm->command(QStringLiteral("update accounts_dep.smena set ok=:ok where id=:id"));
    CurQuery = m_dm->Smena1;
    DBGrid2->setDataset(m_dm->Smena1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // A tick while a check or its message box is still open is skipped: a
        // lost server would otherwise stack a box every 30 seconds.
        if (m_versionCheckOpen)
            return;
        m_versionCheckOpen = true;
        widgets::guarded([this] { VersionCheck(); });
        m_versionCheckOpen = false;
    });
    Timer1->start();

    using widgets::guard;
    const QRadioButton *shifts[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (int i = 0; i < 4; ++i) {
        connect(shifts[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                ShiftSelected(i + 1);
        });
    }
    connect(CBox1, &QCheckBox::toggled, this, [this] { updateDayOffLook(); });
    connect(DateT->calendarWidget(), &QCalendarWidget::clicked, this,
            guard([this] { DateTChange(); }), Qt::QueuedConnection);
    connect(DateT->calendarWidget(), &QCalendarWidget::activated, this,
            guard([this] { DateTChange(); }), Qt::QueuedConnection);
    DateT->installEventFilter(
        new EnterFilter(this, [this] { widgets::guarded([this] { DateTChange(); }); }));
    connect(Button8, &QPushButton::clicked, this, guard([this] { Button8Click(); }));
    connect(Button1, &QPushButton::clicked, this, guard([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guard([this] { Button2Click(); }));
    connect(Copy1, &QAction::triggered, this, guard([this] { Copy1Click(); }));
    connect(Button3, &QPushButton::clicked, this, guard([this] { Button3Click(); }));
    connect(DBGrid2, &widgets::DataGrid::rowDoubleClicked, this,
            guard([this] { DBGrid2DblClick(); }));
    connect(Button6, &QPushButton::clicked, this, guard([this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, guard([this] { Button7Click(); }));
    connect(Button5, &QPushButton::clicked, this, guard([this] { Button5Click(); }));
    connect(Button4, &QPushButton::clicked, this, [this] { reject(); });
    connect(this, &widgets::Form::activated, this, guard([this] { FormActivate(); }));

    updateShiftLook();
    updateDayOffLook();
}

void DailySheetWindow::buildMenu()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    auto item = [this](QMenu *menu, const QString &caption, std::function<void()> handler) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [handler] { widgets::guarded(handler); });
        return a;
    };
    ReferenceMenu = MainMenu->addMenu(QStringLiteral("Справочники"));
    ReferenceMenu->setObjectName(QStringLiteral("ReferenceMenu"));
    item(ReferenceMenu, QStringLiteral("Рабочие"), [this] { WorkersClick(); });
    item(ReferenceMenu, QStringLiteral("Изделия"), [this] { ProductsClick(); });
    item(ReferenceMenu, QStringLiteral("Цены"), [this] { PricesClick(); });
    item(ReferenceMenu, QStringLiteral("Операции"), [this] { OperationKindsClick(); });
    item(ReferenceMenu, QStringLiteral("Ном. группы"), [this] { NomenclatureGroupsClick(); });

    TimesheetMenu = MainMenu->addMenu(QStringLiteral("Табель"));
    TimesheetMenu->setObjectName(QStringLiteral("TimesheetMenu"));
    item(TimesheetMenu, QStringLiteral("Табель сделка"),
         [this] { PieceworkTimesheetClick(PieceworkTimesheetWindow::Mode::Piecework); });
    item(TimesheetMenu, QStringLiteral("Табель по сменам"), [this] { ShiftTimesheetClick(); });
    QMenu *utility = TimesheetMenu->addMenu(QStringLiteral("Табель хоз. работ"));
    item(utility, QStringLiteral("По людям"),
         [this] { PieceworkTimesheetClick(PieceworkTimesheetWindow::Mode::UtilityWork); });
    item(utility, QStringLiteral("По номенклатуре"),
         [this] { NomenclatureTimesheetClick(NomenclatureTimesheetWindow::Mode::UtilityWork); });
    QMenu *average = TimesheetMenu->addMenu(QStringLiteral("Табель ср. сдельная"));
    item(average, QStringLiteral("По людям"),
         [this] { PieceworkTimesheetClick(PieceworkTimesheetWindow::Mode::AveragePieceRate); });
    item(average, QStringLiteral("По номенклатуре"), [this] {
        NomenclatureTimesheetClick(NomenclatureTimesheetWindow::Mode::AveragePieceRate);
    });
    item(TimesheetMenu, QStringLiteral("Общий табель"),
         [this] { PieceworkTimesheetClick(PieceworkTimesheetWindow::Mode::General); });
    item(TimesheetMenu, QStringLiteral("Общий табель ЗП"), [this] { PayrollSummaryClick(); });

    ReportsMenu = MainMenu->addMenu(QStringLiteral("Отчеты"));
    ReportsMenu->setObjectName(QStringLiteral("ReportsMenu"));
    item(ReportsMenu, QStringLiteral("Сводные отчеты"), [this] { ReportsClick(); });

    ExitMenu = MainMenu->addAction(QStringLiteral("Выход"));
    ExitMenu->setObjectName(QStringLiteral("ExitMenu"));
    connect(ExitMenu, &QAction::triggered, this, [this] { reject(); });
}

db::Dataset *DailySheetWindow::shiftDataset() const
{
    return m_dm->shiftDataset(CurSmena);
}

void DailySheetWindow::setTimesheetMenuEnabled(bool enabled)
{
    TimesheetMenu->menuAction()->setEnabled(enabled);
}

void DailySheetWindow::setShiftFilter(const QString &ok)
{
    for (db::Dataset *ds : m_dm->shiftDatasets())
        ds->setParam(QStringLiteral("ok"), ok);
}

void DailySheetWindow::VersionCheck()
{
    const core::BuildStamp build = m_program->buildStamp;
    ver->close();
    ver->open();
    ver->first();
    const core::BuildStamp stored{ver->integer(QStringLiteral("d")),
                                  ver->integer(QStringLiteral("t"))};
    if (stored < build) {
        db::Command post = m_dm->command();
        post.setSql(ver->isEmpty()
                        ? QStringLiteral("insert into accounts_dep.ver(d, t) values(:d, :t)")
                        : QStringLiteral("update accounts_dep.ver set d=:d, t=:t"));
        post.setParam(QStringLiteral("d"), build.date);
        post.setParam(QStringLiteral("t"), build.time);
        post.exec();
    }
    ver->close();
    ver->open();
    ver->first();
    const core::BuildStamp now{ver->integer(QStringLiteral("d")),
                               ver->integer(QStringLiteral("t"))};
    ver->close();
    if (build < now) {
        m_program->outdated();
    }
}

void DailySheetWindow::FormActivate()
{
    DateT->setDate(QDate::currentDate());
    if (isWeekend(DateT->date()))
        CBox1->setChecked(true);
    for (db::Dataset *ds : m_dm->shiftDatasets()) {
        ds->close();
        ds->setFiltered(false);
    }
    for (db::Dataset *ds : m_dm->shiftDatasets()) {
        ds->setParam(QStringLiteral("data"), DateT->date());
        ds->open();
    }
    // Only shift 1 stays open; the others load on a date change or a refresh.
    for (db::Dataset *ds : {m_dm->Smena2, m_dm->Smena3, m_dm->Smena4})
        ds->close();
}

void DailySheetWindow::DateTChange()
{
    {
        widgets::WaitCursor wait;
        for (db::Dataset *ds : m_dm->shiftDatasets())
            ds->close();
        for (db::Dataset *ds : m_dm->shiftDatasets()) {
            ds->setParam(QStringLiteral("data"), DateT->date());
            ds->open();
        }
        CBox1->setChecked(isWeekend(DateT->date()));
    }
    DBGrid2->setFocus();
}

void DailySheetWindow::ShiftSelected(int shift)
{
    DBGrid2->setDataset(m_dm->shiftDataset(shift));
    CurSmena = shift;
    updateShiftLook();
}

void DailySheetWindow::updateShiftLook()
{
    QRadioButton *buttons[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    for (QRadioButton *b : buttons) {
        QPalette pal = palette();
        const QColor face = b->isChecked() ? kGreen : palette().color(QPalette::Button);
        pal.setColor(QPalette::Window, face);
        pal.setColor(QPalette::Button, face);
        b->setBackgroundRole(QPalette::Window);
        b->setPalette(pal);
        QFont f = b->font();
        f.setBold(b->isChecked());
        b->setFont(f);
    }
}

void DailySheetWindow::updateDayOffLook()
{
    QPalette pal = palette();
    if (CBox1->isChecked())
        pal.setColor(QPalette::WindowText, kRed);
    CBox1->setPalette(pal);
    QFont f = CBox1->font();
    f.setBold(CBox1->isChecked());
    CBox1->setFont(f);
}

void DailySheetWindow::reopenAllShifts()
{
    for (db::Dataset *ds : m_dm->shiftDatasets())
        ds->close();
    for (db::Dataset *ds : m_dm->shiftDatasets())
        ds->open();
}

void DailySheetWindow::Button8Click()
{
    widgets::WaitCursor wait;
    reopenAllShifts();
}

void DailySheetWindow::Button3Click()
{
    db::Dataset *ds = shiftDataset();
    const QDate date = DateT->date();
    if (ds->field(QStringLiteral("id")).isNull())
        return;
    if (!widgets::Messages::question(QStringLiteral("Удаление"),
                                     QStringLiteral("Удалить позицию из списка?"))) {
        ds->close();
        ds->open();
        return;
    }
    const int recordId = ds->integer(QStringLiteral("id"));
    const int workerId = ds->integer(QStringLiteral("w_id"));
    const int shift = CurSmena;
    {
        // The record and its timesheet day go together or not at all.
        db::Transaction transaction(m_dm->ADO_DB);
        m_dm->DelSmena.setSql(QStringLiteral("delete from accounts_dep.smena where id=:id"));
        m_dm->DelSmena.setParam(QStringLiteral("id"), recordId);
        m_dm->DelSmena.exec();

        timesheets::recomputeShiftDay(m_dm->ADO_DB, workerId, shift, date);
        transaction.commit();
    }
    ds->close();
    ds->open();
}

void DailySheetWindow::DBGrid2DblClick()
{
    if (UserRole == core::Role::Entry)
        return;
    CurQuery = shiftDataset();
    if (CurQuery->isEmpty())
        return;
    updtOK.setParam(QStringLiteral("ok"), isConfirmed(CurQuery->text(QStringLiteral("ok")))
                                              ? QStringLiteral("no")
                                              : QStringLiteral("ok"));
    updtOK.setParam(QStringLiteral("id"), CurQuery->integer(QStringLiteral("id")));
    updtOK.exec();
    CurQuery->refresh();
}

void DailySheetWindow::Button1Click()
{
    CurQuery = shiftDataset();
    m_program->Form11->showForNew(DateT->date());
}

void DailySheetWindow::Button2Click()
{
    changeRecord(RecordEditorDialog::ChangeRecord);
}

void DailySheetWindow::Copy1Click()
{
    changeRecord(RecordEditorDialog::CopyRecord);
}

void DailySheetWindow::changeRecord(RecordEditorDialog::Mode mode)
{
    CurQuery = shiftDataset();
    const int rec = CurQuery->recNo();
    if (CurQuery->isEmpty())
        return;
    const int operation = CurQuery->integer(QStringLiteral("o_id"));
    // Shares of a helper or a painting operator are changed in their own windows.
    if (operation == core::kHelperShareOperation || operation == core::kPaintingShareOperation)
        return;
    m_program->Form11->showForRecord(*CurQuery, mode);
    CurQuery->setRecNo(rec);
}

void DailySheetWindow::openPainting(PaintingOperatorWindow::Mode mode)
{
    m_program->Form33->showForShare(mode, CurSmena, DateT->date());
    CurQuery->refresh();
}

void DailySheetWindow::Button6Click()
{
    openPainting(PaintingOperatorWindow::Mode::Painting);
}

void DailySheetWindow::Button7Click()
{
    openPainting(PaintingOperatorWindow::Mode::CrewHelper);
}

void DailySheetWindow::Button5Click()
{
    m_program->Form25->showForDay(DateT->date());
}

void DailySheetWindow::WorkersClick()
{
    m_program->Form5->showForMaintenance();
}

void DailySheetWindow::ProductsClick()
{
    m_program->Form3->showForMaintenance();
}

void DailySheetWindow::PricesClick()
{
    m_program->Form4->showForMaintenance();
}

void DailySheetWindow::OperationKindsClick()
{
    m_program->Form8->showForMaintenance();
}

void DailySheetWindow::NomenclatureGroupsClick()
{
    m_program->Form26->showForMaintenance();
}

void DailySheetWindow::ReportsClick()
{
    // The whole previous month: "по" is the first day not included.
    const QDate today = QDate::currentDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    m_program->Form18->showForPeriod(thisMonth.addMonths(-1), thisMonth);
}

void DailySheetWindow::ShiftTimesheetClick()
{
    m_program->Form19->showForMonth(DateT->date());
}

void DailySheetWindow::PieceworkTimesheetClick(PieceworkTimesheetWindow::Mode mode)
{
    m_program->Form27->showForMode(mode, QDate::currentDate());
}

void DailySheetWindow::NomenclatureTimesheetClick(NomenclatureTimesheetWindow::Mode mode)
{
    m_program->Form31->showForMode(mode, QDate::currentDate());
}

void DailySheetWindow::PayrollSummaryClick()
{
    m_program->Form30->showForMonth(QDate::currentDate());
}
