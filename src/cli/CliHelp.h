// What tessapart-cli says about itself: the manual (--help, also the source
// of the man page), the usage shown with an error, the version.
#pragma once

#include <QString>

QString cliHelpText();
QString cliUsageText(); // "Usage: ..." and where to read more, two lines
QString cliVersionText();
