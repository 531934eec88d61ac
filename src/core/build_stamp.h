#pragma once

namespace core {

// When the program was built: date as YYYYMMDD and time as seconds since
// midnight. Newer builds compare greater; tests may override it.
struct BuildStamp
{
    int date = 0;
    int time = 0;

    static BuildStamp compiled();
    bool operator<(const BuildStamp &o) const
    {
        return date < o.date || (date == o.date && time < o.time);
    }
};

} // namespace core
