#pragma once

// Classes of the program's advisory locks: the first key of
// pg_advisory_lock(int, int) and its kin. Every class is listed here, so no two
// uses can share one by accident.
namespace db::advisory {

// A month rebuild holds its month (key year * 100 + month) exclusively; a day
// recompute holds the month shared and its timesheet row exclusively.
constexpr int kShiftMonth = 0x74620001;
constexpr int kHourWorkMonth = 0x74620002;
constexpr int kShiftRow = 0x74620003;
constexpr int kHourWorkRow = 0x74620004;
// A production record's identity, for the duplicate check and the write.
constexpr int kRecordIdentity = 0x74620011;
// Pending rows an editing keeps (session-level, shared): helper workers of a
// record, and painting-operator or crew-helper shares.
constexpr int kPendingHelpers = 0x74620021;
constexpr int kPendingShares = 0x74620022;

} // namespace db::advisory
