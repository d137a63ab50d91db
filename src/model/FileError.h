// A file that could not be created, opened, read or written. The message is
// complete and ready to show ("Cannot create file "%s". %s" and its kin); the
// window shows it in one place and the command ends there.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <stdexcept>

class TFileError : public std::runtime_error {
public:
    explicit TFileError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

    // A file as messages name it: absolute, with the system's separators.
    static QString shownName(const QString &fileName)
    {
        return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    }

    static TFileError cannotCreate(const QString &fileName, const QString &reason)
    {
        return TFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
    }
    static TFileError cannotOpen(const QString &fileName, const QString &reason)
    {
        return TFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason));
    }
    static TFileError unableToWrite(const QString &fileName)
    {
        return TFileError(QStringLiteral("Unable to write to %1").arg(fileName));
    }

private:
    QString m_message;
};
