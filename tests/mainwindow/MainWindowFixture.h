// The real main window shown offscreen, with its questions answered by the
// test, real files in a temporary folder, and input sent the way the window
// system sends it (through the window, so double-clicks and shortcuts are
// recognised as they are for a user).
//
// A test program that includes this header ends with
//   #include "moc_MainWindowFixture.cpp"
#pragma once

#include "MainWindowParts.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// Receives the URLs the window hands to the shell.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void open(const QUrl &url) { Urls << url; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("app"));
        QDir(m_dir.path()).mkpath(QStringLiteral("files"));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
        m_main = std::make_unique<TMain>(m_settings, m_dir.filePath(QStringLiteral("app")));
        m_main->Prompts.Error = [this](QWidget *, const QString &message) { Errors << message; };
        m_main->Prompts.YesNo = [this](QWidget *, const QString &question) {
            Questions << question;
            return Answer;
        };
        m_main->Prompts.SaveChanges = [this](QWidget *, const QString &question) {
            SaveQuestions << question;
            return SaveAnswer;
        };
        m_main->Prompts.Folder = [this](QWidget *, const QString &title, const QString &startFolder) {
            FolderTitles << title;
            FolderStarts << startFolder;
            return FolderAnswer;
        };
        m_main->Prompts.OpenFile = [this](QWidget *, const TFileDialogRequest &r) {
            OpenRequests << r;
            return FileAnswer;
        };
        m_main->Prompts.SaveFile = [this](QWidget *, const TFileDialogRequest &r) {
            SaveRequests << r;
            return FileAnswer;
        };
        m_main->resize(740, 600);
        m_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_main.get()));
        QApplication::setActiveWindow(m_main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_main.get()));
        QApplication::processEvents(); // the language timer
        m_main->Up();
    }

    void TearDown() override
    {
        if (m_main && named<QMenu>("PopupMenu"))
            named<QMenu>("PopupMenu")->hide();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
        m_main.reset();
    }

    // The window's parts by objectName.
    template <typename T = QWidget> T *named(const char *name) const
    {
        return testsupport::named<T>(m_main.get(), name);
    }
    QAction *action(const char *name) const { return named<QAction>(name); }
    TMainCommands *commands() const { return named<TMainCommands>("MainCommands"); }
    const TPlanResult &lastRun() const { return m_main->LastRun(); }

    TElements &list() { return m_main->Elements(); }
    TMainGrid *grid() { return named<TMainGrid>("MainGrid"); }
    QWidget *viewport() { return named<TMainGrid>("MainGrid")->viewport(); }

    // Puts the shipped Deutsch.ini into the program's languages folder and
    // starts a new window there, which finds it.
    void restartWithShippedGerman()
    {
        testsupport::writeFile(m_dir.filePath(QStringLiteral("app/languages/Deutsch.ini")),
                               testsupport::readFile(testsupport::shippedLanguageFile(QStringLiteral("Deutsch.ini"))));
        m_main = std::make_unique<TMain>(m_settings, m_dir.filePath(QStringLiteral("app")));
    }

    QString filePath(const QString &name) const { return m_dir.filePath(QStringLiteral("files/") + name); }

    // Creates a file of the given size in the files folder and returns its path.
    QString makeFile(const QString &name, qint64 size = 0)
    {
        const QString path = filePath(name);
        testsupport::writeFile(path, QByteArray(size, 'x'));
        return QDir::toNativeSeparators(path);
    }

    // Adds files e0, e1, ... (sizes as given, measured) and refreshes.
    void addFiles(const QList<qint64> &sizes)
    {
        for (int i = 0; i < sizes.size(); ++i)
            list().Add(makeFile(QStringLiteral("e%1").arg(i), sizes.at(i)));
        list().CalcSizes();
        m_main->Up();
    }
    void addFiles(int n) { addFiles(QList<qint64>(n, 10)); }

    // A point inside element row r (1-based grid row) at x.
    QPoint rowPoint(int row, int x, int dy = 8)
    {
        const QRect cell = grid()->CellRect(0, row);
        EXPECT_FALSE(cell.isEmpty()) << "row " << row << " is not on screen";
        return QPoint(x, cell.y() + dy);
    }

    QPoint toWindow(const QPoint &viewportPoint)
    {
        return viewport()->mapTo(m_main.get(), viewportPoint);
    }

    void click(const QPoint &viewportPoint, Qt::KeyboardModifiers mods = {},
               Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(m_main->windowHandle(), button, mods, toWindow(viewportPoint));
        QApplication::processEvents();
    }
    void doubleClick(const QPoint &viewportPoint, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseDClick(m_main->windowHandle(), Qt::LeftButton, mods, toWindow(viewportPoint));
        QApplication::processEvents();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        grid()->setFocus();
        QTest::keyClick(m_main->windowHandle(), k, mods);
        QApplication::processEvents();
    }

    QImage gridImage()
    {
        QApplication::processEvents();
        return viewport()->grab().toImage();
    }

    QList<int> selectedIndexes()
    {
        QList<int> out;
        for (int i = 0; i < list().Count(); ++i)
            if (list().GetElement(i)->IsSelected)
                out << i;
        return out;
    }
    QList<int> checkedIndexes()
    {
        QList<int> out;
        for (int i = 0; i < list().Count(); ++i)
            if (list().GetElement(i)->Checked)
                out << i;
        return out;
    }
    QStringList names()
    {
        QStringList out;
        for (const auto &e : list().Items)
            out << e->GetShortName();
        return out;
    }
    void select(const QList<int> &indexes)
    {
        list().SelectNone();
        for (int i : indexes)
            list().GetElement(i)->IsSelected = true;
        m_main->Up();
    }

    QString statusSelected() const { return named<QLabel>("StatusPanel0")->text(); }

    QTemporaryDir m_dir;
    // The program's settings, fresh for every test; they outlive the window.
    TSettings m_settings;
    std::unique_ptr<TMain> m_main;
    UrlCatcher m_urls;
    QStringList Errors;
    QStringList Questions;
    bool Answer = true;
    // "Save the changed list first?": asked and answered.
    QStringList SaveQuestions;
    TSaveChoice SaveAnswer = TSaveChoice::Discard;
    QStringList FolderTitles;
    QStringList FolderStarts;
    QString FolderAnswer;
    QList<TFileDialogRequest> OpenRequests, SaveRequests;
    QString FileAnswer;
};
