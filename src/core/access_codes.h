#pragma once

#include <QString>

namespace core {

enum class Role { Rejected, Full, ReadOnly, Entry, Acceptance };

// Access codes fixed in the program; compared exactly, case-sensitively.
inline const QString kFullCode1 = QStringLiteral("61730482");
inline const QString kFullCode2 = QStringLiteral("3857");
inline const QString kReadOnlyCode = QStringLiteral("vultra");
inline const QString kEntryCode = QStringLiteral("kelvinx");
inline const QString kAcceptanceCode = QStringLiteral("pomur");

// The code as typed, trimmed of blanks and control characters at both ends.
QString trimmedCode(const QString &typed);
Role roleForCode(const QString &code);

// The role that may look at everything it opens and write nothing.
inline bool isReadOnly(Role role)
{
    return role == Role::ReadOnly;
}

} // namespace core
