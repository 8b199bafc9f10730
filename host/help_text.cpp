#include "host/help_text.h"

namespace palvo::host {

const char* const kVersion = CONDUIT_VERSION;

const char* const kHelpText =
    R"(usage: conduit fore|aft|sync|check [--plugin PATH] [--quiet]
       conduit status [--runs FILE] [--json] [--since WHEN] [--max-age AGE]
                      [--last N]
       conduit --help | --version

Loads a plug-in library and calls its entry points as the synchronisation
host does:
  fore    call Fore (before the hand-helds are synchronised)
  aft     call Aft (after the hand-helds are synchronised)
  sync    call Fore, then Aft (Aft is called even when Fore failed)
  check   a dry run: loads the plug-in, reads the settings, finds the ODBC
          driver and, for SQLite, the store file, logs in, checks the
          tables, their columns and collation, the schema version, the
          import and export folders, the start of the import file and, for
          the asset plug-in, that its store opens. One line per check:
            ok      the check passed
            warn    a run works, but something should be done (it says what)
            FAILED  a run would fail (it says why and what to do)
          Nothing is changed. Run it after every change of the settings, as
          the user the runs use.
  status  the last runs from the runs file (PALVO_RUNS, default
          /var/log/palvo/runs.jsonl) as a table, and the last failure with
          its reason. --json prints the records instead, --since limits
          them (2026-03-29, 2026-03-29T03:30, or an age such as 24h),
          --last N the rows of the table (10). Exit 0 when the last Fore
          and the last Aft of each plug-in succeeded (and, with --max-age
          AGE such as 30m, 2h or 1d, ended within AGE), 1 when a last call
          is older than AGE or there is no record, 2 when a last call
          failed, 3 when the runs file cannot be read or the arguments are
          wrong: a check for a monitoring system.

Options:
  --plugin PATH  the plug-in library to load; a name without '/' means the
                 file in the current folder
  --quiet        print no status lines and leave out the plug-ins' notes
                 on standard error, except those of a call that fails
                 (boxes and errors still show; a report file still gets
                 every line); sets PALVO_QUIET=1
  --help         show this text
  --version      show the conduit's version

Without --plugin, the library is the one named by the ForeAftDll value of
the settings file, under [HKEY_LOCAL_MACHINE\Software\Tarnell, Inc.\Palvo\DataStore];
a name without '/' is looked up in the folder of the conduit binary, then
in the installed plug-in folder (lib/palvo beside the conduit's bin/, so
/usr/lib/palvo for the Debian package).
check picks the checks by the plug-in's name (recvlink or assetlink), else
by DBType (Access means the asset plug-in).

The settings file is named by PALVO_REGISTRY (default /etc/palvo/registry.reg).
The plug-ins report on standard error, or append to the file named by
PALVO_REPORT; the conduit then writes its own start, outcome and error
lines there too.

Each call's status is printed on standard output (e.g. "Fore: 0").
With PALVO_RUNS naming a file, each Fore and Aft call appends one JSON line
to it (see conduit status); with PALVO_METRICS naming a file, each call
rewrites it in the Prometheus text format. On a terminal a long import
shows one progress line on standard error.

Status codes of Fore and Aft, and what to do:
    0  success
   -1  unexpected failure inside the plug-in: keep the report lines and
       report it as a fault
   -2  the data store cannot be opened, or the settings cannot be read:
       run conduit check and fix what it names
   -3  a query cannot be opened: a table or column is missing; run
       conduit check, create the tables from schema/
   -4  a record object cannot be closed: the connection was lost; retry
   -5  an update statement failed: see the statement and Source lines
   -6  a row cannot be put into edit mode (asset store locked or read-only)
   -7  a new row cannot be started: see the Source line
   -8  a new or changed row cannot be saved: see the statement and Source
       lines (a constraint, a lock, a full disk)
  -12  the import file cannot be opened: check its path and permissions
       (no import file at all is not a failure: nothing to import)
  -14  the export file cannot be opened: its folder is missing or not
       writable; run conduit check
  -15  an export record cannot be written: the disk is full; free space and
       run Aft again (nothing was marked as exported)
  -16  a field of an import line is missing: fix the line the report names

Exit status:
  0  every status was 0 (check: nothing failed; warn lines may remain)
  1  a status was not 0 (check: a check failed)
  2  the plug-in could not be loaded or run, or the arguments are wrong
)";

}  // namespace palvo::host
