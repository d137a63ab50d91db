// A child process for the catalog tests: records discs FIRST..LAST of a set
// into a catalog, one transaction each, as fast as it can. The tests kill it
// at random moments or run two at once.
//   catalog_writer_child CATALOG LABEL FIRST LAST
#include "Catalog.h"
#include "CatalogError.h"
#include "CatalogSamples.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 1;
    try {
        Catalog catalog(args[1]);
        for (int n = args[3].toInt(); n <= args[4].toInt(); ++n) {
            catalog.recordDisc(catalogtest::sampleDisc(args[2], n, 2000 + n));
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
    } catch (const CatalogError &e) {
        std::fprintf(stderr, "%s\n", e.message.toLocal8Bit().constData());
        return 2;
    }
    return 0;
}
