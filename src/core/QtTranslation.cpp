/*
 * Keeps at most one Qt translator installed, owned by m_translator; apply swaps it and the
 * destructor takes it out.
 */
#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>

TQtTranslation::TQtTranslation() = default;

TQtTranslation::~TQtTranslation()
{
    apply(QString());
}

bool TQtTranslation::apply(const QString &iso)
{
    // The old translator goes before the new code is examined, so a refused code or a failed load
    // leaves none installed.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    // A code is letters only: it becomes part of a file name.
    const bool plain = !iso.isEmpty() && iso.size() <= 3
        && std::all_of(iso.begin(), iso.end(), [](QChar c) { return c.isLetter() && c.unicode() < 128; });
    if (!plain || iso.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // The code is lowered to fit the file names: "DE" looks for qtbase_de.
    if (!translator->load(QStringLiteral("qtbase_") + iso.toLower(),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}
