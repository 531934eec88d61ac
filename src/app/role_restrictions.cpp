#include "app/role_restrictions.h"

#include "ui/entry/hour_work_list_window.h"
#include "ui/entry/painting_operator_window.h"
#include "ui/reports/reports_window.h"
#include "ui/sheet/daily_sheet_window.h"

namespace app {

void applyRoleRestrictions(core::Role role, const RestrictedWindows &windows)
{
    windows.sheet.restrictTo(role);
    windows.reports.restrictTo(role);
    // The sheet opens these to every role ("Покраска", "Бригада", "Ср.сд./хоз.
    // работы"); they refuse to write for the read-only one.
    windows.painting.setReadOnly(core::isReadOnly(role));
    windows.hourWork.setReadOnly(core::isReadOnly(role));
}

} // namespace app
