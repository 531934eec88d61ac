#pragma once

#include <QSqlDatabase>

namespace db {

// Rows an editing keeps pending until it saves or discards them: the helper
// workers of a record (accounts_dep.person_temp, keyed by id_smena) and the
// shares of a painting operator or crew helper (accounts_dep.painting_temp,
// keyed by the worker, id_p).
enum class PendingRows { Helpers, Shares };

// While an editing has pending rows, its session holds a shared advisory lock
// on their key. Rows whose key no session holds belong to an editing that
// never ended (the client was killed, the machine lost power): the next
// editing to start removes them. The lock is shared because two workstations
// may share a key (the same worker picked in two painting windows).

// Takes the key's lock unless this session holds it already; call before each
// write of pending rows, since a reconnect drops the session's locks.
void holdPendingKey(QSqlDatabase db, PendingRows rows, int key);
// Gives the key's lock back once the editing's rows are saved or discarded.
void releasePendingKey(QSqlDatabase db, PendingRows rows, int key);
// Removes the pending rows of every key that no session holds; returns how many.
int removeAbandonedPending(QSqlDatabase db, PendingRows rows);

} // namespace db
