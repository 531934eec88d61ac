#include "app/role_restrictions.h"

#include "app/program.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/reports/reports_window.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/radio_group.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace app {

void applyRoleRestrictions(core::Role role, Program &program)
{
    using core::Role;
    ReportsWindow *reports = program.Form18;
    auto off = [](std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets)
            w->setEnabled(false);
    };
    // The three report buttons and the export of the reports window.
    auto reportButtonsOff = [reports, &off] {
        off({reports->Button1, reports->Button2, reports->Button4, reports->Button6});
    };

    program.Form1->restrictTo(role);
    switch (role) {
        case Role::Full:
        case Role::Rejected:
        case Role::ReadOnly:
            break;
        case Role::Entry:
            reportButtonsOff();
            break;
        case Role::Acceptance:
            reportButtonsOff();
            reports->RadioGroup1->setItemIndex(1);
            reports->RadioGroup1->setEnabled(false);
            break;
    }
    // The sheet opens these to every role ("Покраска", "Бригада", "Ср.сд./хоз.
    // работы"); they refuse to write for the read-only one.
    program.Form33->setReadOnly(core::isReadOnly(role));
    program.Form25->setReadOnly(core::isReadOnly(role));
}

} // namespace app
