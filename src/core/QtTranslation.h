// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// language the user chose, from the translations Qt ships (Debian:
// qt6-translations-l10n). A language Qt does not translate leaves them in
// English.
#pragma once

#include <QString>

#include <memory>

class QTranslator;

class TQtTranslation {
public:
    TQtTranslation();
    ~TQtTranslation();
    TQtTranslation(const TQtTranslation &) = delete;
    TQtTranslation &operator=(const TQtTranslation &) = delete;

    // Installs Qt's translation for the language code iso ("de") in place of
    // the one installed before; empty, "en" or an unknown code removes it.
    // True when a translation is installed afterwards.
    bool apply(const QString &iso);

private:
    std::unique_ptr<QTranslator> m_translator;
};
