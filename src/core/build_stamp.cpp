/*
 * Returns the stamp from the TABEL_BUILD_DATE and TABEL_BUILD_TIME values.
 */
#include "core/build_stamp.h"

#include "build_stamp_values.h"

namespace core {

BuildStamp BuildStamp::compiled()
{
    return {TABEL_BUILD_DATE, TABEL_BUILD_TIME};
}

} // namespace core
