// Reading tessapart-cli's JSON report in tests.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

namespace reportjson {

// The report's object; a text that is not JSON fails the test where it is read.
inline QJsonObject parse(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << bytes.toStdString();
    return doc.object();
}

// Where every element ended, by its paths joined with ";": its disk number
// as text, or the name of the bucket it is in ("oversized", "notPlaced",
// "empty", "missing").
inline QMap<QString, QString> placements(const QJsonObject &report)
{
    QMap<QString, QString> out;
    const auto pathsOf = [](const QJsonValue &element) {
        QStringList paths;
        for (const QJsonValue &p : element.toObject().value(QStringLiteral("paths")).toArray())
            paths << p.toString();
        return paths.join(u';');
    };
    for (const QJsonValue &disk : report.value(QStringLiteral("disks")).toArray())
        for (const QJsonValue &e : disk.toObject().value(QStringLiteral("elements")).toArray())
            out.insert(pathsOf(e), QString::number(disk.toObject().value(QStringLiteral("number")).toInt()));
    for (const char *bucket : {"oversized", "notPlaced", "empty", "missing"})
        for (const QJsonValue &e : report.value(QString::fromLatin1(bucket)).toArray())
            out.insert(pathsOf(e), QString::fromLatin1(bucket));
    return out;
}

} // namespace reportjson
