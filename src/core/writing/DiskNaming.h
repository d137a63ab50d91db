// The names a disk gets in the target folder and inside its image.
#pragma once

#include <QDate>
#include <QString>

class DiskNaming {
public:
    // "TESSAPART_" and the date as yyyyMMdd.
    static QString defaultLabel(const QDate &date);

    // "<LABEL>_01": the label in upper case with every character other than
    // A-Z, 0-9 and "_" written "_" (ISO 9660 d-characters), cut so that the
    // whole ID has at most 32 characters.
    static QString volumeId(const QString &label, int diskNumber);

    // "<label>_01.iso", the label as given with "/" written "_".
    static QString imageFileName(const QString &label, int diskNumber);
    static QString folderName(int diskNumber);       // "Disk 01"
    static QString listFileName(int diskNumber);     // "disk01.list"
    static QString checksumFileName(int diskNumber); // "disk01.md5"
    static QString indexFileName(int diskNumber);    // "disk01-index.txt"
};
