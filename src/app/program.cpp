#include "app/program.h"

#include "app/connection_string.h"
#include "app/daily_sheet.h"
#include "app/data_module.h"
#include "app/login_window.h"
#include "entry/hour_work_entry.h"
#include "entry/hour_work_list.h"
#include "entry/operation_chooser.h"
#include "entry/painting_operator.h"
#include "entry/record_editor.h"
#include "platform/dataset.h"
#include "platform/messages.h"
#include "reference/hours_dialog.h"
#include "reference/nomenclature_group_editor.h"
#include "reference/nomenclature_group_list.h"
#include "reference/operation_editor.h"
#include "reference/operation_kind_editor.h"
#include "reference/operation_kind_list.h"
#include "reference/operation_list.h"
#include "reference/price_grid.h"
#include "reference/product_editor.h"
#include "reference/product_list.h"
#include "reference/worker_editor.h"
#include "reference/worker_list.h"
#include "reports/reports_window.h"
#include "timesheets/nomenclature_timesheet.h"
#include "timesheets/payroll_summary.h"
#include "timesheets/piecework_timesheet.h"
#include "timesheets/shift_timesheet.h"

#include <QCoreApplication>
#include <QTimer>

Program::Program(platform::BuildStamp stamp) : buildStamp(stamp) {}

Program::~Program()
{
    destroyWindows();
}

bool Program::start(const QStringList &arguments)
{
    return startWithConnection(app::connectionString(arguments));
}

bool Program::startWithConnection(const QString &connectionString)
{
    DataModule6 = new TDataModule6;
    m_deleters.push_back([this] {
        delete DataModule6;
        DataModule6 = nullptr;
    });
    if (!DataModule6->openConnection(connectionString)) {
        platform::Messages::error(QStringLiteral("Ошибка!"),
                                  QStringLiteral("Подключение к БД отсутсвует!!!"));
        return false;
    }
    createWindows();
    return true;
}

namespace {
template <typename T, typename... Args>
T *create(std::vector<std::function<void()>> &deleters, Args &&...args)
{
    T *window = new T(std::forward<Args>(args)...);
    deleters.push_back([window] { delete window; });
    return window;
}
} // namespace

void Program::createWindows()
{
    auto &d = m_deleters;
    Form1 = create<TForm1>(d, *this);
    Form23 = create<TForm23>(d, *this);
    // The order in which the windows come to life.
    Form2 = create<TForm2>(d, *this);
    Form3 = create<TForm3>(d, *this);
    Form4 = create<TForm4>(d, *this);
    Form5 = create<TForm5>(d, *this);
    Form7 = create<TForm7>(d, *this);
    Form8 = create<TForm8>(d, *this);
    Form9 = create<TForm9>(d, *this);
    Form10 = create<TForm10>(d, *this);
    Form11 = create<TForm11>(d, *this);
    Form18 = create<TForm18>(d, *this);
    Form19 = create<TForm19>(d, *this);
    Form22 = create<TForm22>(d, *this);
    Form24 = create<TForm24>(d, *this);
    Form25 = create<TForm25>(d, *this);
    Form26 = create<TForm26>(d, *this);
    Form27 = create<TForm27>(d, *this);
    Form29 = create<TForm29>(d, *this);
    Form31 = create<TForm31>(d, *this);
    Form30 = create<TForm30>(d, *this);
    Form132 = create<TForm132>(d, *this);
    Form33 = create<TForm33>(d, *this);
    Form134 = create<TForm134>(d, *this);
}

void Program::destroyWindows()
{
    // Windows first, the data module last.
    for (auto it = m_deleters.rbegin(); it != m_deleters.rend(); ++it)
        (*it)();
    m_deleters.clear();
}

void Program::outdated()
{
    Form23->Timer1->start();
    platform::Messages::error(QStringLiteral("Ошибка"),
                              QStringLiteral("Версия программы не соответсвует БД! "
                                             "Запустите программу через 5 мин."));
    terminate();
}

void Program::terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (onTerminate) {
        onTerminate();
        return;
    }
    QCoreApplication::exit(0);
}
