// Language texts and file names reach the user's eyes as the characters they
// are: the window's message boxes (the toolkit's own, as the program shows
// them) take them as plain text, so markup is neither rendered nor clickable.
#include "MainWindowFixture.h"

#include "InstalledLocalization.h"
#include "StringTable.h"

#include <QMessageBox>
#include <QTimer>

namespace {

const QString HostileText = QStringLiteral(
    "<img src=\"file:///usr/share/icons/hicolor/48x48/apps/x.png\"> "
    "<a href=\"file:///etc/passwd\">Are you sure?</a>");

// What a message box showed when it appeared; it is answered with button.
struct TShownBox {
    bool Seen = false;
    Qt::TextFormat Format = Qt::AutoText;
    QString Text;
};

// Looks at the next modal message box as soon as it is shown and closes it
// with button (the zero timer runs inside the box's own event loop).
void answerNextBox(TShownBox &shown, QMessageBox::StandardButton button)
{
    QTimer::singleShot(0, [&shown, button] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.Seen = true;
        shown.Format = box->textFormat();
        shown.Text = box->text();
        box->button(button)->click();
    });
}

void setLocalText(const QString &key, const QString &text)
{
    for (TLngItem &item : installedLocalization().items())
        if (item.Key == key)
            item.Text = text;
}

} // namespace

using PlainTextTest = MainWindowTest;

TEST_F(PlainTextTest, StandardPromptsShowTheirTextAsPlainText)
{
    const TMainPrompts prompts = TMainPrompts::standard();
    TShownBox question;
    answerNextBox(question, QMessageBox::No);
    EXPECT_FALSE(prompts.YesNo(m_main.get(), HostileText));
    ASSERT_TRUE(question.Seen);
    EXPECT_EQ(question.Format, Qt::PlainText);
    EXPECT_EQ(question.Text, HostileText);

    TShownBox yes;
    answerNextBox(yes, QMessageBox::Yes);
    EXPECT_TRUE(prompts.YesNo(m_main.get(), QStringLiteral("plain")));
    EXPECT_TRUE(yes.Seen);

    TShownBox error;
    answerNextBox(error, QMessageBox::Ok);
    prompts.Error(m_main.get(), HostileText);
    ASSERT_TRUE(error.Seen);
    EXPECT_EQ(error.Format, Qt::PlainText);
    EXPECT_EQ(error.Text, HostileText);
}

// A language file's question, through the real "Clear elements list".
TEST_F(PlainTextTest, ALanguageTextWithMarkupIsShownAsWritten)
{
    m_main->Prompts = TMainPrompts::standard();
    setLocalText(QStringLiteral("SureClear"), HostileText);
    setLocalText(QStringLiteral("SaveChanges"), HostileText);
    addFiles(1);
    // The list has changed since it was opened: clearing asks to save it first.
    TShownBox shown;
    answerNextBox(shown, QMessageBox::Cancel);
    action("actClear")->trigger();
    ASSERT_TRUE(shown.Seen);
    EXPECT_EQ(shown.Format, Qt::PlainText);
    EXPECT_EQ(shown.Text, HostileText);
    EXPECT_EQ(list().Count(), 1);
}

#include "moc_MainWindowFixture.cpp"
