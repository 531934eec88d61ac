#pragma once

#include "platform/data_grid.h"

#include <QString>
#include <QVector>

class QComboBox;

namespace timesheets {

// The month list of the timesheet windows: "Январь" ... "Декабрь", so that the
// month number is the position + 1; "Январь" chosen.
QComboBox *makeMonthList(const QString &name);

// The worker's name column `fio`, wide enough for a full name.
platform::GridColumn nameColumn(const QString &title);

// Grid columns d1 ... d31 titled "1" ... "31", narrow and centred.
QVector<platform::GridColumn> dayColumns();

} // namespace timesheets
