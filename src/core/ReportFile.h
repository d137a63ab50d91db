// Saving a finished report (HTML or text) as the program writes it: UTF-16LE
// with a byte-order mark, whole or not at all.
#pragma once

#include <QString>

// Writes report to fileName. Throws TFileError "Cannot create file "<name>".
// <reason>" when it cannot; a previous file then keeps its bytes.
void WriteReportFile(const QString &fileName, const QString &report);
