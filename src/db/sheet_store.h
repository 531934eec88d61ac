#pragma once

#include "core/build_stamp.h"

namespace db {

class Database;

// The daily sheet's own statements: the program's build stamp kept in the
// database and the foreman's confirmation of a record.
class SheetStore
{
public:
    explicit SheetStore(Database &database);

    // Raises the stamp kept in the database to `build` when it is older and
    // returns the stamp the database holds afterwards: newer than `build`
    // when a newer program has run against it.
    core::BuildStamp raiseVersion(const core::BuildStamp &build);

    // Marks a record confirmed ("ok") or not ("no").
    void setConfirmed(int recordId, bool confirmed);

private:
    Database &m_database;
};

} // namespace db
