#include "MainPrompts.h"

#include "DialogFolders.h"
#include "StringTable.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// "Label|pattern|Label|pattern" into the toolkit's "Label (pattern);;..." form.
// The label already names the pattern, so it is used as it stands.
QString toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts.at(i);
        const QString pattern = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ').simplified();
        if (!label.contains(u'('))
            label += QStringLiteral(" (%1)").arg(pattern);
        out << label;
    }
    return out.join(QStringLiteral(";;"));
}

QString runFileDialog(QWidget *parent, const TFileDialogRequest &r, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, r.Title, ExistingFolderOrDefault(r.Folder));
    dialog.setAcceptMode(mode);
    // The open dialog does not insist on an existing file either: a new name
    // becomes the list file that the next save creates.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(toQtFilter(r.Filter));
    dialog.setDefaultSuffix(r.DefaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.ConfirmOverwrite);
    if (!r.FileName.isEmpty())
        dialog.selectFile(r.FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Messages carry language texts and file names, which are shown as they are:
// the automatic format would render a name such as "<h1>x" as a heading and
// make a link in a language file clickable.
QMessageBox::StandardButton runMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                          QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QStringLiteral("Tessapart"), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// "Save it first?" with Save, Discard and Cancel. The toolkit's captions of
// these three carry no underlined letter; ours do, so that the keyboard
// answers by Alt and the letter as in every other dialog. The toolkit gives
// its own captions back when the language changes: ours are set again then.
class TSaveChangesBox : public QMessageBox {
public:
    TSaveChangesBox(const QString &question, QWidget *parent)
        : QMessageBox(QMessageBox::Warning, QStringLiteral("Tessapart"), question,
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent)
    {
        setTextFormat(Qt::PlainText);
        setCaptions();
    }

protected:
    // After the buttons themselves have heard of the change.
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::LanguageChange)
            setCaptions();
        return handled;
    }
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        setCaptions();
    }

private:
    void setCaptions()
    {
        button(QMessageBox::Save)->setText(LocalText(QStringLiteral("AnswerSave")));
        button(QMessageBox::Discard)->setText(LocalText(QStringLiteral("AnswerDiscard")));
        button(QMessageBox::Cancel)->setText(LocalText(QStringLiteral("AnswerCancel")));
    }
};

} // namespace

TMainPrompts TMainPrompts::standard()
{
    TMainPrompts p;
    p.OpenFile = [](QWidget *parent, const TFileDialogRequest &r) {
        return runFileDialog(parent, r, QFileDialog::AcceptOpen);
    };
    p.SaveFile = [](QWidget *parent, const TFileDialogRequest &r) {
        return runFileDialog(parent, r, QFileDialog::AcceptSave);
    };
    p.Folder = [](QWidget *parent, const QString &title, const QString &startFolder) {
        return QFileDialog::getExistingDirectory(parent, title, ExistingFolderOrDefault(startFolder));
    };
    p.YesNo = [](QWidget *parent, const QString &question) {
        return runMessageBox(parent, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::No;
    };
    p.Error = [](QWidget *parent, const QString &message) {
        runMessageBox(parent, QMessageBox::Critical, message, QMessageBox::Ok);
    };
    p.SaveChanges = [](QWidget *parent, const QString &question) {
        TSaveChangesBox box(question, parent);
        const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
        return answer == QMessageBox::Save      ? TSaveChoice::Save
               : answer == QMessageBox::Discard ? TSaveChoice::Discard
                                                : TSaveChoice::Cancel;
    };
    return p;
}
