# Shared by run.sh and test.sh: packages, build, a private PostgreSQL cluster.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
PG_BIN=/usr/lib/postgresql/15/bin
PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-odbc unixodbc
          odbc-postgresql libxlsxwriter-dev postgresql-15 postgresql-client-15
          fonts-dejavu-core poppler-utils unzip locales clang-format
          qt6-translations-l10n libqt6svg6)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
    # A fresh package install starts Debian's own cluster; ours run beside it.
}

build() {
    local target=${1:-all}
    local launcher=()
    # A developer's ccache, when there is one, shares objects between checkouts.
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
    # Ninja's moc step misses a source added to an existing build; a stale
    # stamp makes moc look at the target's sources again (it redoes only changed ones).
    local stamp
    for stamp in "$BUILD_DIR"/*_autogen/timestamp; do
        [ -e "$stamp" ] || continue
        if [ -n "$(find "$ROOT/src" "$ROOT/tests" -name '*.cpp' -newer "$stamp" -print -quit)" ]; then
            rm -f "$stamp"
        fi
    done
    cmake --build "$BUILD_DIR" -j2 --target "$target"
}

# The driver entry without Debian's CommLog=1, which would leave a log per process in /tmp.
setup_odbc() {
    mkdir -p "$BUILD_DIR/odbc"
    if [ -f /etc/odbcinst.ini ]; then
        sed -e '/^[[:space:]]*CommLog/d' /etc/odbcinst.ini > "$BUILD_DIR/odbc/odbcinst.ini"
    fi
    : > "$BUILD_DIR/odbc/odbc.ini"
    export ODBCSYSINI="$BUILD_DIR/odbc"
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

free_port() {
    local p=$1
    while port_in_use "$p"; do p=$((p + 1)); done
    echo "$p"
}

# Runs a command as the cluster's owner: postgres when we are root (initdb refuses root).
as_pg() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# init_cluster DIR: a new cluster in DIR/data with ICU Russian collation.
init_cluster() {
    local dir=$1
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    as_pg "$PG_BIN/initdb" -D "$dir/data" -U postgres -E UTF8 --locale-provider=icu \
        --icu-locale=ru-RU --locale=C.UTF-8 --auth-local=trust --auth-host=scram-sha-256 >/dev/null
}

# start_cluster DIR PORT
start_cluster() {
    local dir=$1 port=$2
    as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c datestyle='iso, dmy' -c fsync=off" \
        start >/dev/null
}

stop_cluster() {
    local dir=$1
    as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -m fast stop >/dev/null 2>&1 || true
}

cluster_running() {
    as_pg "$PG_BIN/pg_ctl" -D "$1/data" status >/dev/null 2>&1
}

# psql_in DIR PORT DB [USER] [psql args...]
psql_in() {
    local dir=$1 port=$2 db=$3 user=$4
    shift 4
    psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U "$user" -d "$db" "$@"
}

# create_plant_database DIR PORT NAME: role sys, the database, its schema.
create_plant_database() {
    local dir=$1 port=$2 name=$3
    psql_in "$dir" "$port" postgres postgres -v dbname="$name" -f "$ROOT/db/create_database.sql"
    psql_in "$dir" "$port" "$name" sys -f "$ROOT/db/schema.sql" >/dev/null
}
