#include "timesheets/timesheet_controls.h"

#include "platform/controls.h"

#include <QComboBox>

namespace timesheets {

QComboBox *makeMonthList(const QString &name)
{
    auto *list = new QComboBox;
    list->setObjectName(name);
    list->addItems({QStringLiteral("Январь"), QStringLiteral("Февраль"),
                    QStringLiteral("Март"), QStringLiteral("Апрель"), QStringLiteral("Май"),
                    QStringLiteral("Июнь"), QStringLiteral("Июль"),
                    QStringLiteral("Август"), QStringLiteral("Сентябрь"),
                    QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),
                    QStringLiteral("Декабрь")});
    list->setCurrentIndex(0);
    return list;
}

platform::GridColumn nameColumn(const QString &title)
{
    platform::GridColumn c = platform::column(QStringLiteral("fio"), title);
    c.width = 200;
    return c;
}

QVector<platform::GridColumn> dayColumns()
{
    QVector<platform::GridColumn> columns;
    for (int day = 1; day <= 31; ++day) {
        platform::GridColumn c = platform::column(QStringLiteral("d%1").arg(day),
                                                  QString::number(day), Qt::AlignCenter);
        c.width = 28;
        columns.append(c);
    }
    return columns;
}

} // namespace timesheets
