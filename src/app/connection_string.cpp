/*
 * Builds the ODBC connection string for the PostgreSQL driver from the command-line arguments.
 * When no server is named, it falls back to the built-in database on a compile-time or local
 * server, and a host:port server has its port split off.
 */
#include "app/connection_string.h"

namespace app {

namespace {
const char kPassword[] = "wobnexu";
const char kDefaultDatabase[] = "norva_erp";
} // namespace

QString configuredServer()
{
#ifdef TABEL_DEFAULT_SERVER
    return QStringLiteral(TABEL_DEFAULT_SERVER);
#else
    return QStringLiteral("127.0.0.1");
#endif
}

QString connectionString(const QStringList &arguments)
{
    const QString server = arguments.value(1);
    // Only a non-empty second argument counts as naming the server; then the first argument is
    // taken as the database, even when it is empty.
    const bool named = !server.isEmpty();
    const QString database = named ? arguments.value(0) : QString::fromLatin1(kDefaultDatabase);
    QString host = named ? server : configuredServer();
    QString port = QStringLiteral("5432");
    // The last colon splits off the port: "srv:5433" gives host "srv" and port "5433". A colon at
    // position 0 stays in the host, and 5432 is kept.
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        port = host.mid(colon + 1);
        host = host.left(colon);
    }
    return QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=") + database +
           QStringLiteral(";SERVER=") + host + QStringLiteral(";PORT=") + port +
           QStringLiteral(";UID=sys;PWD=") + QString::fromLatin1(kPassword) +
           QStringLiteral(";SSLmode=allow;") +
           QStringLiteral(
               "ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;"
               "RowVersioning=0;ShowSystemTables=0;Fetch=100;UnknownSizes=0;"
               "MaxVarcharSize=255;MaxLongVarcharSize=8190;") +
           QStringLiteral(
               "Debug=0;CommLog=0;UseDeclareFetch=0;TextAsLongVarchar=1;"
               "UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;"
               "ExtraSysTablePrefixes=;LFConversion=1;UpdatableCursors=1;") +
           QStringLiteral(
               "TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;"
               "LowerCaseIdentifier=0;D6=-101;OptionalErrors=0;XaOpt=1");
}

} // namespace app
