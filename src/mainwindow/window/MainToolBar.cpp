// The toolbar: 42 x 42 buttons with 32 x 32 pictures, each showing one command
// with its caption as tool tip.
#include "ActionBinding.h"
#include "Glyphs.h"
#include "MainForm.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

void TMain::createToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("_ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setFixedHeight(45);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    Own(m_toolBar);

    const auto button = [this](const char *name, QAction *command, TToolPicture picture) {
        auto *b = new QToolButton(m_toolBar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(command->text());
        LinkToolButton(b, command);
        b->setIcon(ToolBarIcon(picture));
        b->setIconSize(QSize(32, 32));
        b->setFixedSize(42, 42);
        b->setAutoRaise(true);
        // As in the toolbars of other programs, Tab passes the buttons by:
        // every command has its menu entry and most a key.
        b->setFocusPolicy(Qt::NoFocus);
        SetHint(b, command->text());
        m_toolBar->addWidget(b);
        return Own(b);
    };
    button("btnClearList", command(TMainCommands::Clear), TToolPicture::BlankPage);
    button("btnAddFromFolder", command(TMainCommands::AddFromFolder), TToolPicture::FolderWithArrow);
    m_toolBar->addSeparator();
    button("btnOpenList", command(TMainCommands::OpenList), TToolPicture::ClosedFolder);
    button("btnSaveList", command(TMainCommands::SaveList), TToolPicture::Floppy);
    m_toolBar->addSeparator();
    button("btnRemoveSelected", command(TMainCommands::RemoveSelected), TToolPicture::RedCross);
    m_toolBar->addSeparator();
    button("btnGetSize", command(TMainCommands::GetSize), TToolPicture::Weights);
    button("btnStartCollating", command(TMainCommands::Start), TToolPicture::CompactDisc);
}
