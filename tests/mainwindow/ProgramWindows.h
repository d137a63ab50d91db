// The program's three windows, made and joined as the program's entry makes
// them: the main window first, then the About and Options dialogs, which the
// main window is given. Test fixtures derive from it to start the program.
#pragma once

#include "AboutForm.h"
#include "MainForm.h"
#include "OptionsForm.h"
#include "Settings.h"
#include "FindNamed.h"

#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class ProgramWindows {
public:
    // The windows for a program whose folder (settings.ini, languages/) is programFolder.
    void makeWindows(const QString &programFolder)
    {
        main = std::make_unique<TMain>(settings, programFolder);
        about = std::make_unique<TAbout>(programFolder);
        options = std::make_unique<TOptions>(settings);
        main->SetDialogs(about.get(), options.get());
    }

    // Waits for the first tick of Timer1, which applies the language.
    void waitForLanguage()
    {
        auto *timer = testsupport::named<QTimer>(main.get(), "Timer1");
        for (int i = 0; i < 1000 && timer->isActive(); ++i)
            QTest::qWait(1);
        EXPECT_FALSE(timer->isActive());
    }

    // The windows go in the reverse order of their creation; the main window
    // writes settings.ini as it goes, so this runs while the folder exists.
    void closeWindows()
    {
        options.reset();
        about.reset();
        main.reset();
    }

    // The program's settings, made before the windows and gone after them.
    TSettings settings;
    std::unique_ptr<TMain> main;
    std::unique_ptr<TAbout> about;
    std::unique_ptr<TOptions> options;
};
