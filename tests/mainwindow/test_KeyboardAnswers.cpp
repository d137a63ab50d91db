// What a keyboard user meets first: the "Save it first?" question answers to
// Alt and an underlined letter, in English and German; Alt+X ends the
// program in German in every start-up; "Write disks..." opens with its focus
// drawn; a digit typed into the disk-size field chooses Custom.
#include "MainWindowFixture.h"
#include "ChangedArea.h"

#include "LanguageFiles.h"
#include "ProgramWindows.h"
#include "StringTable.h"
#include "WriteDisksDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using testsupport::changedArea;

class KeyboardAnswers : public MainWindowTest {};

struct SaveBoxSeen {
    QStringList captions;
    QStringList withoutUnderline; // buttons drawn the same as with the "&" taken out
};

// Shows the program's own "Save it first?" box, looks at its buttons as
// drawn, then answers it with Alt and letter.
TSaveChoice answerSaveBox(QWidget *parent, char letter, SaveBoxSeen &seen)
{
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        for (QAbstractButton *b : box->buttons()) {
            seen.captions << b->text();
            const QImage drawn = b->grab().toImage();
            const QString caption = b->text();
            b->setText(QString(caption).remove(u'&'));
            if (changedArea(drawn, b->grab().toImage()).isEmpty())
                seen.withoutUnderline << caption;
            b->setText(caption);
        }
        QApplication::setActiveWindow(box);
        if (!QTest::qWaitForWindowActive(box))
            ADD_FAILURE() << "the question is not the active window";
        QTest::keyClick(box->windowHandle(), Qt::Key(Qt::Key_A + (letter - 'a')), Qt::AltModifier);
        // A mnemonic clicks the button as a short animation.
        if (!QTest::qWaitFor([box] { return !box->isVisible(); }, 2000)) {
            ADD_FAILURE() << "Alt+" << letter << " did not answer";
            box->reject();
        }
    });
    answer.start();
    return TMainPrompts::standard().SaveChanges(parent, LocalText(QStringLiteral("SaveChanges")));
}

} // namespace

TEST_F(KeyboardAnswers, SaveQuestionAnswersToUnderlinedLetters)
{
    const struct {
        char letter;
        TSaveChoice choice;
    } english[] = {{'s', TSaveChoice::Save}, {'d', TSaveChoice::Discard}, {'c', TSaveChoice::Cancel}};
    for (const auto &c : english) {
        SaveBoxSeen seen;
        EXPECT_EQ(answerSaveBox(m_main.get(), c.letter, seen), c.choice) << c.letter;
        EXPECT_EQ(seen.captions.size(), 3);
        for (const QString &caption : std::as_const(seen.captions))
            EXPECT_EQ(QKeySequence::mnemonic(caption).isEmpty(), false) << caption.toStdString();
        EXPECT_EQ(seen.withoutUnderline, QStringList()) << "no letter drawn underlined";
    }

    restartWithShippedGerman();
    m_main->show();
    QTest::qWait(20);
    LoadLanguageFile(FindLanguageByFile(QStringLiteral("Deutsch.ini")));
    SaveBoxSeen seen;
    EXPECT_EQ(answerSaveBox(m_main.get(), 'v', seen), TSaveChoice::Discard);
    EXPECT_TRUE(seen.captions.contains(QStringLiteral("&Verwerfen"))) << seen.captions.join(u' ').toStdString();
    EXPECT_EQ(seen.withoutUnderline, QStringList());
    LoadLanguageFile(0);
}

// The program started with German chosen, as settings.ini says, again and
// again: each time Alt+X is Exit's ("Beenden"), never the Tools menu's.
TEST(KeyboardStartups, AltXEndsTheProgramInGermanEveryTime)
{
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        QTemporaryDir folder;
        testsupport::writeFile(folder.filePath(QStringLiteral("languages/Deutsch.ini")),
                               testsupport::readFile(testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"))));
        testsupport::writeFile(folder.filePath(QStringLiteral("settings.ini")), "[main]\nlanguage=Deutsch.ini\n");
        ProgramWindows program;
        program.makeWindows(folder.path());
        program.main->ShowWithPlacement();
        program.waitForLanguage();
        QApplication::setActiveWindow(program.main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(program.main.get()));
        for (const QAction *menu : program.main->menuBar()->actions())
            EXPECT_NE(QKeySequence::mnemonic(menu->text()), QKeySequence(QStringLiteral("Alt+X")))
                << menu->text().toStdString();
        QTest::keyClick(program.main->windowHandle(), Qt::Key_X, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_FALSE(program.main->isVisible());
        LoadLanguageFile(0);
        program.closeWindows();
    }
}

TEST_F(KeyboardAnswers, WriteDisksOpensWithItsFocusDrawn)
{
    addFiles({100, 200});
    key(Qt::Key_F9);
    ASSERT_TRUE(action("actWriteDisks")->isEnabled());
    QString focused;
    QRect changed;
    driveWriteDisks(
        action("actWriteDisks"),
        [&](QWidget *dialog) {
            QApplication::processEvents();
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus->window() != dialog)
                return false;
            focused = focus->objectName();
            const QImage withFocus = focus->grab().toImage();
            focus->clearFocus();
            changed = changedArea(withFocus, focus->grab().toImage());
            dialog->close();
            return true;
        },
        [](QWidget *) { return true; });
    EXPECT_EQ(focused, QStringLiteral("rbtImages"));
    // More than a text caret: a focus mark is drawn.
    EXPECT_GT(changed.width(), 2);
    EXPECT_GT(changed.height(), 2);
}

TEST_F(KeyboardAnswers, TypingASizeChoosesCustom)
{
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tbsSettings"));
    auto *presets = named<QComboBox>("CDBdisksizes");
    auto *size = named<QLineEdit>("CDEdisksize");
    presets->setFocus();
    QTest::keyClick(presets, Qt::Key_Home); // CD 650
    ASSERT_NE(presets->currentIndex(), CustomPresetIndex);
    size->setFocus();
    QTest::keyClicks(size, QStringLiteral("7000"));
    QApplication::processEvents();
    EXPECT_EQ(presets->currentIndex(), CustomPresetIndex);
    EXPECT_EQ(presets->currentText(), QStringLiteral("Custom..."));
    EXPECT_EQ(size->text(), QStringLiteral("7,000"));
    EXPECT_EQ(list().DiskCapacity, 7000);
    EXPECT_EQ(m_settings.DiskProfile, CustomPresetIndex);
    EXPECT_EQ(m_settings.CustomDiskSize, 7000);

    // A letter or a key with Ctrl does not choose it.
    QTest::keyClick(presets, Qt::Key_Home);
    QTest::keyClick(size, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(size, Qt::Key_X);
    EXPECT_EQ(presets->currentIndex(), 0);
}

#include "moc_MainWindowFixture.cpp"
