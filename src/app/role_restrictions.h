#pragma once

#include "core/access_codes.h"

class DailySheetWindow;
class HourWorkListWindow;
class PaintingOperatorWindow;
class ReportsWindow;

namespace app {

// The windows whose controls a role switches off.
struct RestrictedWindows
{
    DailySheetWindow &sheet;
    ReportsWindow &reports;
    PaintingOperatorWindow &painting;
    HourWorkListWindow &hourWork;
};

// Switches off what the role may not use on the daily sheet and the reports
// window, and every writing button of the windows the sheet opens to all roles
// (painting operator, crew helper, hour work) for the read-only role;
// everything else is left as it is.
void applyRoleRestrictions(core::Role role, const RestrictedWindows &windows);

} // namespace app
