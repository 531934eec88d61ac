#pragma once

#include <QString>
#include <QStringList>

namespace app {

// Server used when the command line names none.
QString configuredServer();

// The ODBC connection string from the command-line arguments (without the
// program name): argument 1 the database, argument 2 the server. Without
// argument 2 the built-in database on the configured server is used. The server
// may be written host:port for a server on another port.
QString connectionString(const QStringList &arguments);

} // namespace app
