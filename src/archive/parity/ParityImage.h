// A parity image: an ISO 9660 image (the format of every image this program
// writes) holding one parity shard of a set and the description of the whole
// set, so that any one parity image describes it:
//
//   README.TXT      the set for people: its images, sizes, MD5s, how to repair
//   PARITYSET.JSON  the same for programs (ParitySet::toJson), naming this
//                   image's shard ("self")
//   CHECKSUMS.CRC   the CRC-32 of every 2 KiB sector of every image of the set
//   PARITY.BIN      this image's parity shard
#pragma once

#include "ParitySet.h"
#include "ShardFile.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class DiskWriteControl;

class ParityImage {
public:
    static constexpr const char *ReadmeName = "README.TXT";
    static constexpr const char *DescriptionName = "PARITYSET.JSON";
    static constexpr const char *ChecksumsName = "CHECKSUMS.CRC";
    static constexpr const char *ShardName = "PARITY.BIN";

    // What a parity image holds, read back.
    struct Contents {
        ParitySet set;          // with its checksums when checksumsIntact
        bool checksumsIntact = false;
        int self = -1;          // the shard it holds
        std::vector<ShardFile::Piece> shardPieces; // where PARITY.BIN lies in the image
        QByteArray shardMd5; // PARITY.BIN's MD5 as recorded when the image was made (hex); empty when none
    };

    // Reads the image at path; nullopt with *error when it is no parity
    // image, or one too damaged to say which set it belongs to.
    static std::optional<Contents> read(const QString &path, QString *error);

    // True when the image's recorded session MD5 matches its bytes: nothing
    // of it is damaged. *error says why not.
    static bool sessionIntact(const QString &path, QString *error);

    // The size the parity image of a set will have, in bytes; -1 with *error
    // when the tree cannot be laid out.
    static qint64 measure(const ParitySet &set, int shard, QString *error);

    // What every data disk of a set of imageCount images (data and parity)
    // leaves free on a medium of mediumBytes so that the parity images fit
    // the same medium: the checksums of every sector of every image, the
    // description and the image's structures, beyond the largest data
    // image's own structures.
    static qint64 reserveBytes(qint64 mediumBytes, int imageCount);

    // What a plan of data disks on a medium of mediumBytes leaves free on
    // every disk (TPlanRequest::ReserveFor) for parity images after them;
    // none without parity images.
    static std::function<qint64(int disks)> reserveFor(qint64 mediumBytes, int parity);

    // Writes the parity image of shard (whose bytes are in the file
    // shardPath) into a new temporary file in folder, reads it back and
    // checks it, and gives it the name target (in folder), replacing a
    // regular file there only when replace. false with *error, or with
    // *error empty when cancelled; nothing is left behind then.
    static bool write(const ParitySet &set, int shard, const QString &shardPath, const QString &target, bool replace,
                      DiskWriteControl &control, QString *error);
};
