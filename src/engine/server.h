// Database locations that name a PostgreSQL server instead of a file. Everything else about
// such a database goes through the same object model (engine.h).
#pragma once

#include "engine/engine.h"

#include <QString>

namespace tv::engine {

// Whether a database location names a server (a libpq URI "postgresql://host/site" or
// keyword string "host=... dbname=site") rather than a file. On a server, ".../Data.mdb",
// ".../Definitions.mdb" and ".../Messages.mdb" are the schemas data, definitions and
// messages of the site's database.
bool IsServerLocation(const QString& location);
// Whether a server location carries a password ("postgresql://u:secret@host/site",
// "password=..."): the program keeps none in its settings (~/.pgpass holds them).
bool LocationHoldsPassword(const QString& location);

}  // namespace tv::engine
