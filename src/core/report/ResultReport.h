// The result report: the disk table of an element list as an HTML page or as
// plain text, assembled from the four embedded templates (":/templates/...").
//
// Needs no widgets. Every call reads the templates and the list anew; nothing
// is cached. Texts of the string table are looked up at the moment of the call.
#pragma once

#include <QList>
#include <QString>

#include <vector>

class TElements;
struct PlanChange;
struct ArchiveNews;
struct TDisk;
struct TMediumReport;

// One placeholder name and the text that replaces it.
struct TPlaceholder {
    QString Name;
    QString Value;
};
using TPlaceholderTable = QList<TPlaceholder>;

// A parity image written with the set, as the report names it.
struct ReportParityImage {
    QString name;     // the image's file name
    QString volumeId;
    qint64 bytes = 0;
};

// One list row of a disk block, filled with $Color and $Element.
extern const QString HtmlLineTemplate; // starts with a CR, then a row of the block table
extern const QString TextLineTemplate; // "$Element" and a bare CR

// Replaces every "$Name" in templateText (a name is a run of ASCII letters,
// digits and underscores) by the value of the first entry of table whose name
// equals it without regard to ASCII case. Values are inserted as they stand,
// never scanned again. Unknown names, and a "$" followed by no name character,
// stay as written. An empty table gives templateText unchanged.
QString ReplacePlaceholders(const QString &templateText, const TPlaceholderTable &table);

// The list rows of a disk: one row per path of its members (the entry name
// when shortNames, else the full path), sorted by CompareNoCase, rows
// alternating between the colours E4EDED and FFFFFF. In the HTML form the
// names are written with & < > " as character references. No disk, or one
// whose members hold no path, gives an empty text.
QString BuildElementList(const TDisk *disk, const QString &lineTemplate, bool shortNames, bool html);

// The report of the list's disk table as it stands (CalcDisks must have run
// since the list last changed its membership). Throws TFileError
// "Resource <name> not found" when a template is missing from the program.
// With a medium (a plan on a real medium, MediumReport.h) the disk size is
// followed by the medium's name and every disk block's size row gets the
// lines of MediumLines below its summary size, one line each ("<br />"
// between them in HTML, a bracketed line each in text); without one the
// report is the same as it always was.
// A method name, when given, follows the number of disks in parentheses
// ("Disks: 3 (Keep order)"); the methods that do not keep the list's order
// give none, so their reports stay as they always were.
// What "archive what's new" left out (ArchiveNews.h), when given: a block of
// counts after the disks.
// Elements of an earlier plan that changed since (PlanFile.h), when given and
// any, close the report in a block of their own, one row each with the disk
// and bytes the plan recorded and the bytes now.
// The parity images written with the disks, when given and any: a block
// after all others, one row each (name, volume ID, bytes) in the order given.
QString GenerateResult(const TElements &elements, bool html, bool shortNames, const TMediumReport *medium = nullptr,
                       const QString &methodName = QString(), const std::vector<PlanChange> *changed = nullptr,
                       const ArchiveNews *news = nullptr, const QList<ReportParityImage> *parity = nullptr);

// The embedded template of that name, read whole. Throws like GenerateResult.
QString LoadReportTemplate(const QString &name);

