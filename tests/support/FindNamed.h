// Finding a window's parts by objectName, the stable names the language files
// use as keys, instead of reaching into the window's members.
#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// The one descendant of root of type T named name; fails the test (and gives
// nullptr) when there is none.
template <typename T>
T *named(const QObject *root, const char *name)
{
    T *found = root ? root->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
}

} // namespace testsupport
