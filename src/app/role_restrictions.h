#pragma once

#include "app/access_codes.h"

class TForm1;
class TForm18;

namespace app {

// Switches off what the role may not use on the daily sheet and the reports
// window; everything else is left as it is.
void applyRoleRestrictions(Role role, TForm1 *sheet, TForm18 *reports);

} // namespace app
