#include "app/role_restrictions.h"

#include "app/program.h"
#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/reports/reports_window.h"
#include "ui/sheet/daily_sheet_window.h"
#include "ui/widgets/data_grid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace app {

void applyRoleRestrictions(core::Role role, Program &program)
{
    using core::Role;
    DailySheetWindow *sheet = program.Form1;
    auto off = [](std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets)
            w->setEnabled(false);
    };
    auto menusOff = [sheet] {
        sheet->ReferenceMenu->menuAction()->setEnabled(false);
        sheet->TimesheetMenu->menuAction()->setEnabled(false);
    };

    switch (role) {
        case Role::Full:
        case Role::Rejected:
            break;
        case Role::ReadOnly:
            off({sheet->Button1, sheet->Button2, sheet->Button3, sheet->Button8,
                 sheet->RadioButton1, sheet->RadioButton2, sheet->RadioButton3, sheet->RadioButton4,
                 sheet->CBox1, sheet->DateT, sheet->DBGrid2});
            menusOff();
            break;
        case Role::Entry:
            off({sheet->Button2, sheet->Button3});
            menusOff();
            break;
        case Role::Acceptance:
            off({sheet->Button1, sheet->Button2, sheet->Button3});
            menusOff();
            break;
    }
    program.Form18->restrictTo(role);
    // The sheet opens these to every role ("Покраска", "Бригада", "Ср.сд./хоз.
    // работы"); they refuse to write for the read-only one.
    program.Form33->setReadOnly(core::isReadOnly(role));
    program.Form25->setReadOnly(core::isReadOnly(role));
}

} // namespace app
