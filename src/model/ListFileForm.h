// The element list file in a chosen text form (TextCodec.h): the same lines
// as TElements::SaveToFile writes, which is this in TTextForm::Utf16Crlf.
#pragma once

#include "TextCodec.h"

#include <QString>

class TElements;

// Throws TFileError as TElements::SaveToFile does; a failed write leaves an
// existing file as it was.
void SaveListFile(const TElements &list, const QString &fileName, TTextForm form);
