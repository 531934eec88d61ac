/*
 * Turns a typed access code into a role. trimmedCode cuts whitespace and control characters from
 * both ends, and roleForCode then matches the result exactly against the fixed codes, returning
 * Rejected when none fits.
 */
#include "core/access_codes.h"

namespace core {

QString trimmedCode(const QString &typed)
{
    // Control characters count as blank too, so a code pasted with stray control characters at its
    // ends still matches.
    auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    int begin = 0;
    int end = typed.size();
    while (begin < end && blank(typed.at(begin)))
        ++begin;
    while (end > begin && blank(typed.at(end - 1)))
        --end;
    return typed.mid(begin, end - begin);
}

Role roleForCode(const QString &code)
{
    if (code == kFullCode1 || code == kFullCode2)
        return Role::Full;
    if (code == kReadOnlyCode)
        return Role::ReadOnly;
    if (code == kEntryCode)
        return Role::Entry;
    if (code == kAcceptanceCode)
        return Role::Acceptance;
    return Role::Rejected;
}

} // namespace core
