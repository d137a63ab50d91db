// A catalog that cannot be opened, read or written. The message names the
// catalog file and says why, in words a user can act on.
#pragma once

#include <QString>

struct CatalogError {
    QString message;
};
