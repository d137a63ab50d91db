// A disc to read: an ISO 9660 image or a device holding one (read with
// libisofs), or a folder (a mounted disc, a disk written as a folder). Gives
// the disc's files with their sizes, times and, for images written with MD5,
// the recorded checksums, and reads any file's bytes for an MD5.
//
// Files only (folders and links are not catalogued), in pre-order with each
// folder's entries in ascending byte order of their names: the order the
// writers put them in.
#pragma once

#include "CatalogRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class DiscSource {
public:
    // Opens the image, device or folder; throws CatalogError naming path.
    explicit DiscSource(const QString &path);
    ~DiscSource();
    DiscSource(const DiscSource &) = delete;
    DiscSource &operator=(const DiscSource &) = delete;

    QString path() const { return m_path; }
    bool isFolder() const { return m_folder; }
    // From the image's volume descriptor; a folder: its own name.
    QString volumeId() const { return m_volumeId; }
    qint64 created() const { return m_created; }    // seconds; a folder: 0
    qint64 imageBytes() const { return m_imageBytes; }
    QByteArray sessionMd5() const { return m_sessionMd5; } // empty when none recorded

    // Every file, original empty; md5 as recorded in the image (folder: empty).
    const QList<CatalogFile> &files() const { return m_files; }

    // Reads the file's bytes. Returns false with *error (read error, missing)
    // or when progress returned false (cancelled; error empty). progress gets
    // the bytes read since its last call.
    using Progress = std::function<bool(qint64 bytes)>;
    bool md5Of(const QString &discPath, QByteArray *md5, QString *error, const Progress &progress) const;
    // Gives the file's bytes to consume, block by block, in order. false
    // with *error set, or when consume returned false (error empty).
    using Consumer = std::function<bool(QByteArrayView bytes)>;
    bool read(const QString &discPath, const Consumer &consume, QString *error) const;

private:
    struct Image;
    void openImage();
    void walkFolder(const QByteArray &folder, const QString &prefix);

    QString m_path;
    bool m_folder = false;
    QString m_volumeId;
    qint64 m_created = 0;
    qint64 m_imageBytes = 0;
    QByteArray m_sessionMd5;
    QList<CatalogFile> m_files;
    std::unique_ptr<Image> m_image;
};
