/*
 * Turns the typed text once into code points and wildcard marks, then tests texts against them
 * with a whole-text match. Pattern and text go through the same case folding, without which they
 * could not be compared. The trigrams come from the same tokens, so they are folded too.
 */
#include "NamePattern.h"

#include <QList>

namespace {

// Both marks lie above U+10FFFF, the last code point, so no character of a text can equal them.
constexpr char32_t kAnyRun = 0xFFFFFFFFu;
constexpr char32_t kAnyOne = 0xFFFFFFFEu;

std::vector<char32_t> folded(const QString &text)
{
    const QList<uint> ucs = text.toCaseFolded().toUcs4();
    return std::vector<char32_t>(ucs.begin(), ucs.end());
}

// Whole-text wildcard match, the usual greedy walk with one back-track point:
// linear for patterns of one "*", O(n*m) at worst.
bool wildMatch(const std::vector<char32_t> &pattern, const std::vector<char32_t> &text)
{
    size_t p = 0, t = 0, starP = size_t(-1), starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == kAnyRun) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == kAnyOne || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starP != size_t(-1)) {
            // The last run swallows one more character and the rest is retried: "*ab*" on "aab"
            // fails at the second a, goes on from t = 1 and matches.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == kAnyRun)
        ++p;
    return p == pattern.size();
}

} // namespace

NamePattern::NamePattern(const QString &typed)
{
    // The runs at both ends let a whole-text match find a part; empty input leaves just these two,
    // which match every text.
    m_tokens.push_back(kAnyRun);
    for (const char32_t c : folded(typed)) {
        if (c == U'*')
            m_tokens.push_back(kAnyRun);
        else if (c == U'?')
            m_tokens.push_back(kAnyOne);
        else
            m_tokens.push_back(c);
    }
    m_tokens.push_back(kAnyRun);
}

bool NamePattern::matches(const QString &shownText) const
{
    return wildMatch(m_tokens, folded(shownText));
}

QStringList NamePattern::trigrams() const
{
    QStringList found;
    for (size_t end = 3; end <= m_tokens.size(); ++end) {
        const char32_t *run = m_tokens.data() + end - 3;
        // Typed "ab*cde?" gives only "cde": the other windows hold a wildcard.
        if (run[0] == kAnyRun || run[0] == kAnyOne || run[1] == kAnyRun || run[1] == kAnyOne || run[2] == kAnyRun
            || run[2] == kAnyOne)
            continue;
        const QString trigram = QString::fromUcs4(run, 3);
        if (!found.contains(trigram))
            found.append(trigram);
    }
    return found;
}
