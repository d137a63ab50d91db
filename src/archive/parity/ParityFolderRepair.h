// Repairs the parity sets in one folder: every parity image found there
// (any *.iso holding a parity set description) names its set; images of
// several sets may lie mixed. Per set, every image is checked sector by
// sector against the recorded checksums, and each missing or damaged one,
// parity images included, is rebuilt from the others: written beside under a
// new temporary name, checked by its recorded MD5, then renamed over. A
// whole image is only read. A file under an image's name that is plainly not
// that image (another volume ID, another set's parity image, not a regular
// file) is left alone and named.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ParityFolderRepair {
public:
    enum class Outcome {
        Whole,         // was whole: only read
        Rebuilt,       // rebuilt and its MD5 matches
        PartlyRebuilt, // damaged on more than K images at some place: written with what could be rebuilt
        NotRebuilt,    // could not be rebuilt or placed (message says why)
    };

    struct Image {
        QString name;
        bool parity = false;
        bool missing = false;
        qint64 damagedSectors = 0; // found damaged (all of them when missing)
        Outcome outcome = Outcome::Whole;
        qint64 lostSectors = 0;    // not rebuilt
        QString path;              // where the rebuilt image went
        QString message;
    };

    struct Loss {
        qint64 firstSector = 0;
        qint64 sectors = 0;
        QStringList images; // damaged there
    };

    struct Set {
        QString id;
        QString label;
        int dataCount = 0;
        int parityCount = 0;
        QList<Image> images;
        QList<Loss> losses; // the first ones
        qint64 lossCount = 0;
        bool whole() const;
    };

    struct Report {
        QList<Set> sets;
        QStringList notes; // files that could not be used, and why
        bool cancelled = false;
        bool whole() const; // every set whole again (and at least one found)
    };

    // what: the step ("Checking LABEL_01.iso"); returning false cancels.
    using Progress = std::function<bool(const QString &what, qint64 done, qint64 total)>;

    static Report run(const QString &folder, const Progress &progress = {});
};
