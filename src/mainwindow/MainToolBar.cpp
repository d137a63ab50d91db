// The toolbar: 42 x 42 buttons with 32 x 32 pictures, each showing one command
// with its caption as tool tip.
#include "Glyphs.h"
#include "MainForm.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

// The command actions must exist before this runs: the helper below reads each one's text at once.
void TMain::CreateToolBar()
{
    _ToolBar = new QToolBar(this);
    _ToolBar->setObjectName(QStringLiteral("_ToolBar"));
    _ToolBar->setMovable(false);
    _ToolBar->setFloatable(false);
    _ToolBar->setIconSize(QSize(32, 32));
    _ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    _ToolBar->setFixedHeight(45);
    // Without this policy a right-click would open the main window's own menu, from which the
    // toolbar can be hidden.
    _ToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, _ToolBar);
    Own(_ToolBar);

    // Binding the action comes first because setDefaultAction copies the action's icon, text and
    // tool tip into the button; the picture, caption and hint set after it would otherwise be
    // overwritten.
    const auto button = [this](const char *name, QAction *command, TToolPicture picture) {
        auto *b = new QToolButton(_ToolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setDefaultAction(command);
        b->setIcon(ToolBarIcon(picture));
        b->setIconSize(QSize(32, 32));
        // A 32-pixel picture in a 42-pixel button leaves 5 pixels on each side, and the button
        // fits the bar's fixed height of 45.
        b->setFixedSize(42, 42);
        b->setAutoRaise(true);
        b->setText(command->text());
        SetHint(b, command->text());
        _ToolBar->addWidget(b);
        return Own(b);
    };
    // Buttons stand from left to right in the order of these calls.
    btnClearList = button("btnClearList", actClear, TToolPicture::BlankPage);
    btnAddFromFolder = button("btnAddFromFolder", actAddFromFolder, TToolPicture::FolderWithArrow);
    _ToolBar->addSeparator();
    btnOpenList = button("btnOpenList", actOpenList, TToolPicture::ClosedFolder);
    btnSaveList = button("btnSaveList", actSaveList, TToolPicture::Floppy);
    _ToolBar->addSeparator();
    btnRemoveSelected = button("btnRemoveSelected", actRemoveSelected, TToolPicture::RedCross);
    _ToolBar->addSeparator();
    btnGetSize = button("btnGetSize", actGetSize, TToolPicture::Weights);
    btnStartCollating = button("btnStartCollating", actStart, TToolPicture::CompactDisc);
}
