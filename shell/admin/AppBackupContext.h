// The backup archive's view of the running application: the product
// number, the open account set's year and unit, the logged-in operator,
// and the making of a year database's tables (the system tables and every
// module's) in the fresh database a restore fills.
#pragma once

#include "db/CBackupContext.h"

// Empty (no product, no tables) while no application object exists.
CBackupContext AppBackupContext();
