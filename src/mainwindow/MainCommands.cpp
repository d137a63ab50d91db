// Commands on the element list as a whole and on the selection.
#include "MainForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>

void TMain::actClearExecute() {}
void TMain::actAddFromFolderExecute() {}
void TMain::actGetSizeExecute() {}
void TMain::actRefreshElementsExecute() {}
void TMain::actExitExecute() { close(); }
void TMain::actSelectAllExecute() {}
void TMain::actInvertSelectionExecute() {}
void TMain::actClearSelectionExecute() {}
void TMain::actRemoveSelectedExecute() {}
void TMain::actRemoveMissingExecute() {}
void TMain::actRemoveEmptyExecute() {}
void TMain::actCheckCurrentExecute() {}
void TMain::actCheckSelectedExecute() {}
void TMain::actCheckAllExecute() {}
void TMain::actUncheckSelectedExecute() {}
void TMain::actUncheckAllExecute() {}
void TMain::actGroupSelectedExecute() {}
void TMain::actUngroupSelectedExecute() {}
void TMain::actSortByNameExecute() {}
void TMain::actSortBySizeExecute() {}
void TMain::actSortByDiskExecute() {}
void TMain::actExecuteExecute() {}
void TMain::AddDroppedPaths(const QStringList &) {}
void TMain::dragEnterEvent(QDragEnterEvent *event) { QMainWindow::dragEnterEvent(event); }
void TMain::dropEvent(QDropEvent *event) { QMainWindow::dropEvent(event); }
