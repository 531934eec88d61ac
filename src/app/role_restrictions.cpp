#include "app/role_restrictions.h"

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

void applyRoleRestrictions(core::Role role, const RestrictedWindows &windows)
{
    using core::Role;
    DailySheetWindow *sheet = &windows.sheet;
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
    windows.reports.restrictTo(role);
    // The sheet opens these to every role ("Покраска", "Бригада", "Ср.сд./хоз.
    // работы"); they refuse to write for the read-only one.
    windows.painting.setReadOnly(core::isReadOnly(role));
    windows.hourWork.setReadOnly(core::isReadOnly(role));
}

} // namespace app
