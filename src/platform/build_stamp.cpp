/*
 * Gives the build date and time the build supplies.
 */
#include "platform/build_stamp.h"

#include "build_stamp_values.h"

namespace platform {

BuildStamp BuildStamp::compiled()
{
    return {TABEL_BUILD_DATE, TABEL_BUILD_TIME};
}

} // namespace platform
