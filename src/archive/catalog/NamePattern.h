// What a user types to find a file: a part of a name or path, with "*" (any
// run of characters, "/" included) and "?" (one character) as in a shell.
// A text matches when some part of it matches the whole pattern, without
// regard to case (Unicode case folding). Texts are compared as the report
// shows them (ShownFileName: an undecodable byte as "\xHH").
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class NamePattern {
public:
    explicit NamePattern(const QString &typed);

    bool matches(const QString &shownText) const;

    // A LIKE pattern ("%" and "_") that matches every text the pattern
    // matches, and perhaps more (a literal "%" or "_" typed becomes "_").
    QByteArray likePattern() const;
    // true when the pattern holds a run of three characters without a
    // wildcard, so that the trigram index can narrow the search.
    bool narrowsByIndex() const;

    // SQL LIKE with Unicode case folding: "%" any run, "_" one character, no
    // escape character. For the catalog's own like() function.
    static bool like(const QString &pattern, const QString &text);

private:
    std::vector<char32_t> m_tokens; // folded code points; kAnyRun and kAnyOne for the wildcards
    QString m_typed;
};
