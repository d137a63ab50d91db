// One main for every test program: the windows are real, drawn offscreen.
#include "StringTable.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

// Every test starts with a fresh localization of its own, installed as the
// program's start-up installs one, and not yet set up: what one test's
// windows or language files did leaves nothing for the next.
class FreshLocalizationPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        m_localization.emplace();
        m_scope.emplace(*m_localization);
    }
    // Runs after the test's fixture is gone, windows included.
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        m_scope.reset();
        m_localization.reset();
    }

    std::optional<TLocalization> m_localization;
    std::optional<TLocalizationScope> m_scope;
};

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the application object exists.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLocalizationPerTest);
    return RUN_ALL_TESTS();
}
