// What a user types to find a file: a part of a name or path, with "*" (any
// run of characters, "/" included) and "?" (one character) as in a shell.
// A text matches when some part of it matches the whole pattern, without
// regard to case (Unicode case folding). Texts are compared as the report
// shows them (ShownFileName: an undecodable byte as "\xHH").
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class NamePattern {
public:
    explicit NamePattern(const QString &typed);

    bool matches(const QString &shownText) const;

    // Every distinct run of three characters (case-folded) without a
    // wildcard: a text the pattern matches holds each of them, so the
    // trigram index narrows the search by any of them. Empty when the
    // pattern has no such run.
    QStringList trigrams() const;

private:
    std::vector<char32_t> m_tokens; // folded code points; kAnyRun and kAnyOne for the wildcards
};
