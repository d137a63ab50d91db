/*
 * Holds the built-in English texts and offers free functions that work on whichever localization a
 * TLocalizationScope has installed, so callers need not pass one around. Apart from
 * SystemLanguageISO, which asks the system locale, the functions fetch the installed localization
 * on each call, hand the work to it, and have a fallback for when there is none. The table is the
 * source that reset and initBuiltIn copy from; loading a language file changes the copy, not the
 * table. MessageText alone returns to the table when no enabled localization is at hand.
 */
#include "StringTable.h"

#include "LocalizationScope.h"

#include <QLocale>

namespace {

// Each row is a key and its English text. Rows may be added anywhere, but the order is also the
// order of the keys in a saved language file. Two keys must differ in more than the case of A to
// Z, since a lookup stops at the first match. Singular and plural forms number their arguments
// alike: "OneDiskDoesNotFit" uses just %2 because "DisksDoNotFit" has the medium there, so one
// argument list serves both. A renamed key no longer matches the translations in files saved
// earlier, and those entries show English again.
const TLngItem kDefaultLngItems[] = {
    {QStringLiteral("Element"), QStringLiteral("Element")},
    {QStringLiteral("Size"), QStringLiteral("Size")},
    {QStringLiteral("Disk"), QStringLiteral("Disk")},
    {QStringLiteral("Custom"), QStringLiteral("Custom...")},
    {QStringLiteral("ElementsCount"), QStringLiteral("Elements count")},
    {QStringLiteral("DiskCount"), QStringLiteral("Disks count")},
    {QStringLiteral("DiskSize"), QStringLiteral("Disk size")},
    {QStringLiteral("Elements"), QStringLiteral("elements")},
    {QStringLiteral("SummarySize"), QStringLiteral("Summary size (occupancy percentage)")},
    {QStringLiteral("OversizedElements"), QStringLiteral("Oversized elements")},
    {QStringLiteral("OversizedSummarySize"), QStringLiteral("Summary size")},
    {QStringLiteral("ResultTitle"), QStringLiteral("Result")},
    {QStringLiteral("ElementsSize"), QStringLiteral("Elements total size")},
    {QStringLiteral("TextFiles"), QStringLiteral("Text files")},
    {QStringLiteral("AllFiles"), QStringLiteral("All files")},
    {QStringLiteral("CurrentVersion"), QStringLiteral("Current version")},
    {QStringLiteral("Selected"), QStringLiteral("Selected")},
    {QStringLiteral("Of"), QStringLiteral("of")},
    {QStringLiteral("Group"), QStringLiteral("Group")},
    {QStringLiteral("SelectFolder"), QStringLiteral("Select folder:")},
    {QStringLiteral("SureClear"), QStringLiteral("Are you sure you want to clear elements list?")},
    {QStringLiteral("SelectedSize"), QStringLiteral("Selected size")},
    {QStringLiteral("CurrentSize"), QStringLiteral("Current size")},
    {QStringLiteral("TotalSize"), QStringLiteral("Total size")},
    {QStringLiteral("MediumCdr74"), QStringLiteral("CD-R 74 min")},
    {QStringLiteral("MediumCdr80"), QStringLiteral("CD-R 80 min")},
    {QStringLiteral("MediumDvdMinusR"), QStringLiteral("DVD-R")},
    {QStringLiteral("MediumDvdPlusR"), QStringLiteral("DVD+R")},
    {QStringLiteral("MediumDvdMinusRDL"), QStringLiteral("DVD-R DL")},
    {QStringLiteral("MediumDvdPlusRDL"), QStringLiteral("DVD+R DL")},
    {QStringLiteral("MediumBdr25"), QStringLiteral("BD-R 25 GB")},
    {QStringLiteral("MediumBdr50"), QStringLiteral("BD-R 50 GB")},
    {QStringLiteral("MediumBdrXL100"), QStringLiteral("BD-R XL 100 GB")},
    {QStringLiteral("MediumBdrXL128"), QStringLiteral("BD-R XL 128 GB")},
    {QStringLiteral("DiscSize"), QStringLiteral("Size on the disc")},
    {QStringLiteral("DiscSpaceLeft"), QStringLiteral("Space left on the medium")},
    {QStringLiteral("DiscDoesNotFit"), QStringLiteral("Does not fit on the medium, too large by")},
    {QStringLiteral("DiscNotMeasured"), QStringLiteral("Size on the disc could not be measured")},
    {QStringLiteral("DisksAllFit"), QStringLiteral("All %0 disks fit on %1")},
    {QStringLiteral("DisksDoNotFit"), QStringLiteral("%0 of %1 disks do not fit on %2")},
    {QStringLiteral("MediumNone"), QStringLiteral("None (plan in bytes only)")},
    {QStringLiteral("WriteNothing"), QStringLiteral("There are no disks to write: start collating first.")},
    {QStringLiteral("WriteDisksTitle"), QStringLiteral("Write disks")},
    {QStringLiteral("WriteForm"), QStringLiteral("Make every disk as")},
    {QStringLiteral("WriteFormImages"), QStringLiteral("Disc images (.iso, checked after writing)")},
    {QStringLiteral("WriteFormFolders"), QStringLiteral("Folders (links to the originals, or copies)")},
    {QStringLiteral("WriteFormLists"), QStringLiteral("Burn lists for xorriso or genisoimage")},
    {QStringLiteral("WriteTarget"), QStringLiteral("Target folder")},
    {QStringLiteral("WriteBrowse"), QStringLiteral("Browse...")},
    {QStringLiteral("WriteLabel"), QStringLiteral("Disc label")},
    {QStringLiteral("WriteWhichDisks"), QStringLiteral("Disks")},
    {QStringLiteral("WriteAllDisks"), QStringLiteral("All disks")},
    {QStringLiteral("WriteDiskRange"), QStringLiteral("Disks from / to:")},
    {QStringLiteral("WriteCopies"), QStringLiteral("Copy the files (for USB drives) instead of linking them")},
    {QStringLiteral("WriteKeepStructure"), QStringLiteral("Keep folder structure")},
    {QStringLiteral("WriteStart"), QStringLiteral("Write")},
    {QStringLiteral("WriteCancel"), QStringLiteral("Cancel")},
    {QStringLiteral("WriteClose"), QStringLiteral("Close")},
    {QStringLiteral("WriteOpenFolder"), QStringLiteral("Open target folder")},
    {QStringLiteral("WriteProgressTitle"), QStringLiteral("Writing disks")},
    {QStringLiteral("WriteStarting"), QStringLiteral("Starting...")},
    {QStringLiteral("WriteCancelling"), QStringLiteral("Cancelling...")},
    {QStringLiteral("WriteWriting"), QStringLiteral("Writing")},
    {QStringLiteral("WriteVerifying"), QStringLiteral("Verifying")},
    {QStringLiteral("WriteDiskOf"), QStringLiteral("%0 disk #%1 (%2 of %3)")},
    {QStringLiteral("WriteBytesDone"), QStringLiteral("%0 of %1 done")},
    {QStringLiteral("WriteSpeed"), QStringLiteral("%0/s, time left %1")},
    {QStringLiteral("WriteDiskFailed"), QStringLiteral("Disk #%0: %1")},
    {QStringLiteral("WriteSummary"), QStringLiteral("%0 of %1 disks written to %2.")},
    {QStringLiteral("WriteSummaryVerified"), QStringLiteral("%0 verified.")},
    {QStringLiteral("WriteSummaryCancelled"), QStringLiteral("Cancelled.")},
    {QStringLiteral("WriteNoFolderProgram"), QStringLiteral("No program opens folders here. The disks are in %0")},
    {QStringLiteral("WriteReplace"), QStringLiteral("%0 exists. Replace it?")},
    {QStringLiteral("ProgressTitle"), QStringLiteral("Please wait")},
    {QStringLiteral("ProgressCancel"), QStringLiteral("Cancel")},
    {QStringLiteral("ProgressMeasuring"), QStringLiteral("Measuring the elements' sizes")},
    {QStringLiteral("ProgressFiles"), QStringLiteral("%0 files, %1")},
    {QStringLiteral("ProgressCollating"), QStringLiteral("Collating the elements onto disks")},
    {QStringLiteral("ProgressDisks"), QStringLiteral("Disks filled: %0, left to place: %1")},
    {QStringLiteral("ProgressOpening"), QStringLiteral("Opening the elements list")},
    {QStringLiteral("ProgressSaving"), QStringLiteral("Saving the elements list")},
    {QStringLiteral("ProgressElements"), QStringLiteral("%0 of %1 elements")},
    {QStringLiteral("StatusList"), QStringLiteral("%0 elements, %1 checked, %2")},
    {QStringLiteral("StatusDisks"), QStringLiteral("%0 disks, the last one %1% full")},
    {QStringLiteral("StatusWorking"), QStringLiteral("Working...")},
    {QStringLiteral("ListFileLosses"), QStringLiteral("The list file cannot keep these paths as they are. Opened again, they would not name the same files:")},
    {QStringLiteral("SaveAnyway"), QStringLiteral("Save the list anyway?")},
    {QStringLiteral("UnreadableFolder"), QStringLiteral("Not measured in full: a folder could not be read")},
    {QStringLiteral("UnreadableElements"), QStringLiteral("elements not measured in full")},
    {QStringLiteral("UnreadableReport"), QStringLiteral("Not measured in full, a folder could not be read")},
    {QStringLiteral("ProgressAdding"), QStringLiteral("Adding elements")},
    {QStringLiteral("ProgressReport"), QStringLiteral("Building the report")},
    {QStringLiteral("SaveChanges"), QStringLiteral("The elements list has changed. Save it first?")},
    {QStringLiteral("PinnedToDisk"), QStringLiteral("%0 elements pinned to disk %1: unchecked, the next run keeps them there")},
    {QStringLiteral("Unpinned"), QStringLiteral("%0 elements unpinned: checked again, the next run places them")},
    {QStringLiteral("Bytes"), QStringLiteral("bytes")},
    {QStringLiteral("RowOversized"), QStringLiteral("Grey: does not fit on a disk beside the selected elements.")},
    {QStringLiteral("RowMissing"), QStringLiteral("Missing: the path does not exist.")},
    {QStringLiteral("EmptyElements"), QStringLiteral("Empty elements (on no disk)")},
    {QStringLiteral("NoProgramFor"), QStringLiteral("No program is set to open \"%0\".")},
    {QStringLiteral("RecentListMissing"), QStringLiteral("The list file \"%0\" no longer exists. It was removed from the recent lists.")},
    {QStringLiteral("KeepOrderMethod"), QStringLiteral("Keep order")},
    {QStringLiteral("InvalidDiskSize"),
     QStringLiteral("'%0' is not a disk size. Type a byte count or a number with a unit: 700 MB, 4.7 GB, 25 GiB.")},
    {QStringLiteral("ProgressCheckingDisks"), QStringLiteral("Measuring the disks as they will be written")},
    {QStringLiteral("WriteStructureNoFit"),
     QStringLiteral("With the folder structure kept, not every disk fits on %1: the disks were planned without it. "
                    "Disks that do not fit: %0. "
                    "To plan them with it, check \"Keep folder structure on the disks\" on the Settings tab and "
                    "start collating again. Write anyway?")},
    {QStringLiteral("WriteAtRootNoFit"),
     QStringLiteral("Without the folder structure, not every disk fits on %1: the disks were planned with it. "
                    "Disks that do not fit: %0. "
                    "To plan them without it, clear \"Keep folder structure on the disks\" on the Settings tab and "
                    "start collating again. Write anyway?")},
    {QStringLiteral("OneDiskFits"), QStringLiteral("The disk fits on %1")},
    {QStringLiteral("OneDiskDoesNotFit"), QStringLiteral("The disk does not fit on %2")},
    {QStringLiteral("OneOfDisksDoesNotFit"), QStringLiteral("%0 of %1 disks does not fit on %2")},
    {QStringLiteral("StatusOneDisk"), QStringLiteral("%0 disk, %1% full")},
    {QStringLiteral("WriteSummaryOneDisk"), QStringLiteral("%0 of %1 disk written to %2.")},
    {QStringLiteral("WriteNotBegun"), QStringLiteral("Not begun: the job was cancelled")},
    {QStringLiteral("WriteExistsNotReplaced"), QStringLiteral("\"%0\" exists and was not replaced")},
    {QStringLiteral("WriteNotRegular"), QStringLiteral("\"%0\" is not a regular file, folder or link: it is never replaced")},
    {QStringLiteral("WriteForeignTemporary"), QStringLiteral("\"%0\" was not made by this program and was left as it is. Remove it, or write the disks into another folder")},
    {QStringLiteral("WriteCannotCreateFolder"), QStringLiteral("Cannot create the folder \"%0\". %1")},
    {QStringLiteral("WriteCancelledNothingKept"), QStringLiteral("Cancelled: nothing of this disk was kept")},
    {QStringLiteral("WriteCannotRename"), QStringLiteral("Cannot rename \"%0\" to \"%1\". %2")},
    {QStringLiteral("WriteCannotReplace"), QStringLiteral("Cannot replace \"%0\". %1")},
    {QStringLiteral("WriteUnableToWrite"), QStringLiteral("Unable to write to %0. %1")},
    {QStringLiteral("WriteCannotCreateFile"), QStringLiteral("Cannot create file \"%0\". %1")},
    {QStringLiteral("WriteCannotCreateLink"), QStringLiteral("Cannot create the link \"%0\". %1")},
    {QStringLiteral("WriteNoSpaceImage"), QStringLiteral("Not enough free space in \"%0\": the image and its checksum lists need %1 bytes, %2 bytes are free")},
    {QStringLiteral("WriteNoSpaceFolder"), QStringLiteral("Not enough free space in \"%0\": the folder needs %1 bytes, %2 bytes are free")},
    {QStringLiteral("WriteListNoParts"), QStringLiteral("\"%0\" is split into parts, which a burn list cannot name: write images or folders")},
    {QStringLiteral("WriteNoSpaceList"), QStringLiteral("Not enough free space in \"%0\": the burn list and its checksum lists need %1 bytes, %2 bytes are free")},
    {QStringLiteral("WriteLibraryImage"), QStringLiteral("libisofs cannot make an image")},
    {QStringLiteral("WriteLibraryStart"), QStringLiteral("libisofs cannot start the image. %0")},
    {QStringLiteral("WriteLibraryStopped"), QStringLiteral("libisofs stopped making the image after %0 of %1 bytes")},
    {QStringLiteral("WriteNotInImage"), QStringLiteral("\"%0\" cannot be put in the image as \"%1\". %2")},
    {QStringLiteral("WriteCannotOpen"), QStringLiteral("Cannot open file \"%0\". %1")},
    {QStringLiteral("WriteCannotRead"), QStringLiteral("Cannot read file \"%0\". %1")},
    {QStringLiteral("WriteNotAFile"), QStringLiteral("\"%0\" is no longer a regular file and was not read")},
    {QStringLiteral("WriteChangedSize"), QStringLiteral("\"%0\" changed size since it was measured (%1 bytes then, %2 bytes now)")},
    {QStringLiteral("WriteNoMemory"), QStringLiteral("Not enough memory to read \"%0\"")},
    {QStringLiteral("WriteCannotReadEntry"), QStringLiteral("Cannot read \"%0\". %1")},
    {QStringLiteral("WriteReplacedWhileRead"), QStringLiteral("\"%0\" was replaced while the disk was being read")},
    {QStringLiteral("WriteCannotReadLink"), QStringLiteral("Cannot read the link \"%0\". %1")},
    {QStringLiteral("WriteCannotOpenFolder"), QStringLiteral("Cannot open the folder \"%0\". %1")},
    {QStringLiteral("WriteFolderNotInFull"), QStringLiteral("Cannot read the folder \"%0\" in full")},
    {QStringLiteral("WriteLinkNotFollowed"), QStringLiteral("\"%0\" is a link made by another user to what that user may not read: it was not followed")},
    {QStringLiteral("WriteLineBreakInList"), QStringLiteral("\"%0\" holds a line break and cannot be written in a burn list")},
    {QStringLiteral("WriteCannotRemove"), QStringLiteral("Cannot remove \"%0\". %1")},
    {QStringLiteral("WriteKept"), QStringLiteral("Kept: an earlier run finished it and it matches the plan")},
    {QStringLiteral("VerifyUnreadable"), QStringLiteral("The image \"%0\" cannot be read back. %1")},
    {QStringLiteral("VerifyMissing"), QStringLiteral("\"%0\" is missing from the image as \"%1\"")},
    {QStringLiteral("VerifyNoMd5"), QStringLiteral("The image holds no MD5 for \"%0\"")},
    {QStringLiteral("VerifyRecord"), QStringLiteral("The image's record of \"%0\" cannot be read")},
    {QStringLiteral("VerifyReadAt"), QStringLiteral("The image \"%0\" cannot be read at \"%1\"")},
    {QStringLiteral("VerifySize"), QStringLiteral("\"%0\" has %1 bytes in the image, %2 bytes in the original")},
    {QStringLiteral("VerifyDiffers"), QStringLiteral("\"%0\" in the image differs from the original \"%1\" (MD5)")},
    {QStringLiteral("VerifyCount"), QStringLiteral("The image holds %0 files, the disk %1")},
    {QStringLiteral("ThroughLinkReport"), QStringLiteral("Reached through a link")},
    {QStringLiteral("PlanChanged"), QStringLiteral("Changed since the plan (not kept on their planned disk)")},
    {QStringLiteral("SplitFiles"), QStringLiteral("Files split across disks")},
    {QStringLiteral("SplitFileRow"), QStringLiteral("%0 (%1 bytes, %2 parts: %3)")},
    {QStringLiteral("SplitPartDisk"), QStringLiteral("part %0 on disk %1")},
    {QStringLiteral("SplitPartRow"), QStringLiteral("%0 (part %1 of %2)")},
    {QStringLiteral("PlanChangedRow"), QStringLiteral("%0 (disk %1: %2 bytes in the plan, %3 bytes now)")},
    {QStringLiteral("ArchiveNewDone"),
     QStringLiteral("Left out: %0 files on discs (%1), %2 elements; new: %3, changed: %4")},
    {QStringLiteral("ArchiveNewNoCatalog"), QStringLiteral("No disc is in the catalog yet: everything is new")},
    {QStringLiteral("ProgressArchiveNew"), QStringLiteral("Comparing with the catalog of discs...")},
    {QStringLiteral("NewsTitle"), QStringLiteral("Compared with the archive's discs")},
    {QStringLiteral("NewsCompared"), QStringLiteral("Compared")},
    {QStringLiteral("NewsByPath"), QStringLiteral("by path, size and time")},
    {QStringLiteral("NewsByContent"), QStringLiteral("by content (MD5)")},
    {QStringLiteral("NewsUnchanged"), QStringLiteral("%0 files unchanged on the discs, left out (%1)")},
    {QStringLiteral("NewsNew"), QStringLiteral("%0 files new (%1)")},
    {QStringLiteral("NewsChanged"), QStringLiteral("%0 files changed since they were archived")},
    {QStringLiteral("NewsMoved"), QStringLiteral("%0 files moved or renamed, their content on a disc, left out")},
    {QStringLiteral("NewsGone"), QStringLiteral("%0 archived files no longer there")},
    {QStringLiteral("SizeNone"), QStringLiteral("no size given")},
    {QStringLiteral("SizeNegative"), QStringLiteral("%0 is negative; a size is 1 byte or more")},
    {QStringLiteral("SizeNotANumber"),
     QStringLiteral("%0 is not a size: give bytes (734003200) or a number with a unit (700M, 4.7G, 700MiB)")},
    {QStringLiteral("SizeUnknownUnit"),
     QStringLiteral("%0 has an unknown unit: use B, K, M, G, T, P, E (powers of 1000, also KB, MB, ...) or KiB, MiB, GiB, TiB, PiB, EiB (powers of 1024)")},
    {QStringLiteral("SizeNotWhole"), QStringLiteral("%0 is not a whole number of bytes")},
    {QStringLiteral("SizeTooLarge"), QStringLiteral("%0 is too large: at most 9223372036854775807 bytes")},
    {QStringLiteral("SizeZero"), QStringLiteral("%0 is no size: it must be 1 byte or more")},
    {QStringLiteral("NotARegularFile"), QStringLiteral("Not a regular file")},
    {QStringLiteral("PlanNotAPlan"), QStringLiteral("\"%0\" is not a plan: %1")},
    {QStringLiteral("PlanJsonError"), QStringLiteral("%0 at byte %1")},
    {QStringLiteral("PlanNoObject"), QStringLiteral("it holds no JSON object")},
    {QStringLiteral("PlanNotANumber"), QStringLiteral("%0 is not a number")},
    {QStringLiteral("PlanOutOfRange"), QStringLiteral("%0 is out of range")},
    {QStringLiteral("PlanDiskNumber"), QStringLiteral("a disk \"number\"")},
    {QStringLiteral("PlanElementBytes"), QStringLiteral("the \"bytes\" of an element of disk %0")},
    {QStringLiteral("PlanNoDisks"), QStringLiteral("\"disks\" is not a list")},
    {QStringLiteral("PlanNoElements"), QStringLiteral("disk %0 has no \"elements\" list")},
    {QStringLiteral("PlanNoPaths"), QStringLiteral("an element of disk %0 has no \"paths\"")},
    {QStringLiteral("PlanPathNotText"), QStringLiteral("a path of disk %0 is not a text")},
    {QStringLiteral("ResourceNotFound"), QStringLiteral("Resource %0 not found")},
    {QStringLiteral("AnswerSave"), QStringLiteral("&Save")},
    {QStringLiteral("AnswerDiscard"), QStringLiteral("&Discard")},
    {QStringLiteral("AnswerCancel"), QStringLiteral("&Cancel")},
    {QStringLiteral("StopWriting"), QStringLiteral("Disks are being written. Stop writing?")},
    {QStringLiteral("RestoreList"), QStringLiteral("Restore the list you were working on?")},
    {QStringLiteral("FindTitle"), QStringLiteral("Find in archive")},
    {QStringLiteral("FindLabel"), QStringLiteral("&Find:")},
    {QStringLiteral("FindHint"), QStringLiteral("Part of a name or path, * and ? as in a shell")},
    {QStringLiteral("FindDisc"), QStringLiteral("Disc")},
    {QStringLiteral("FindWritten"), QStringLiteral("Written")},
    {QStringLiteral("FindPath"), QStringLiteral("Path on the disc")},
    {QStringLiteral("FindSize"), QStringLiteral("Size")},
    {QStringLiteral("FindOriginal"), QStringLiteral("Original path")},
    {QStringLiteral("FindTypeSomething"), QStringLiteral("Type a part of a file's name to find the disc that holds it (catalog %0).")},
    {QStringLiteral("FindNothing"), QStringLiteral("No file of the catalog matches.")},
    {QStringLiteral("FindCount"), QStringLiteral("%0 files found.")},
    {QStringLiteral("FindFirstOf"), QStringLiteral("The first %0 files found. Type more to narrow the search.")},
    {QStringLiteral("CatalogNone"), QStringLiteral("The catalog %0 holds no discs yet: discs are recorded there when they are written.")},
    {QStringLiteral("CatalogUnusable"), QStringLiteral("The catalog %0 cannot be used. It is left as it is. %1")},
    {QStringLiteral("DiscsTitle"), QStringLiteral("Discs")},
    {QStringLiteral("DiscsMedium"), QStringLiteral("Medium")},
    {QStringLiteral("DiscsFiles"), QStringLiteral("Files")},
    {QStringLiteral("DiscsBytes"), QStringLiteral("Bytes")},
    {QStringLiteral("DiscsChecked"), QStringLiteral("Last checked")},
    {QStringLiteral("DiscsStatus"), QStringLiteral("Status")},
    {QStringLiteral("DiscsCheck"), QStringLiteral("Check a disc...")},
    {QStringLiteral("DiscsVerified"), QStringLiteral("verified")},
    {QStringLiteral("DiscsListed"), QStringLiteral("listed")},
    {QStringLiteral("DiscsAdded"), QStringLiteral("added")},
    {QStringLiteral("DiscsImage"), QStringLiteral("image")},
    {QStringLiteral("DiscsFolder"), QStringLiteral("folder")},
    {QStringLiteral("DiscsList"), QStringLiteral("burn list")},
    {QStringLiteral("DiscsNever"), QStringLiteral("never")},
    {QStringLiteral("DiscsNeverChecked"), QStringLiteral("never checked")},
    {QStringLiteral("DiscsDamaged"), QStringLiteral("damaged (%0 bad files)")},
    {QStringLiteral("DiscsStale"), QStringLiteral("not checked for a year")},
    {QStringLiteral("DiscsGood"), QStringLiteral("good")},
    {QStringLiteral("CheckTitle"), QStringLiteral("Check a disc")},
    {QStringLiteral("CheckWhat"), QStringLiteral("Read every file of this disc and compare it with the catalog: a disc image, a device (/dev/sr0) or the folder of a mounted disc.")},
    {QStringLiteral("CheckImage"), QStringLiteral("Image or device...")},
    {QStringLiteral("CheckFolder"), QStringLiteral("Folder...")},
    {QStringLiteral("CheckStart"), QStringLiteral("Check")},
    {QStringLiteral("CheckImages"), QStringLiteral("Disc images")},
    {QStringLiteral("CheckReading"), QStringLiteral("Checking %0")},
    {QStringLiteral("CheckBytes"), QStringLiteral("%0 of %1 read")},
    {QStringLiteral("CheckFailed"), QStringLiteral("Cannot check %0. %1")},
    {QStringLiteral("CheckNotInCatalog"), QStringLiteral("%0 (volume ID %1) is no disc of the catalog %2.")},
    {QStringLiteral("CheckAllGood"), QStringLiteral("%0 (%1): all %2 files good.")},
    {QStringLiteral("CheckBadCount"), QStringLiteral("%0 (%1): %2 files missing, unreadable or different:")},
    {QStringLiteral("CheckNotRecorded"), QStringLiteral("The check is not recorded: the catalog %0 is read-only.")},
    {QStringLiteral("RepairTitle"), QStringLiteral("Repair disc images")},
    {QStringLiteral("RepairChoose"), QStringLiteral("Folder with the images of a set")},
    {QStringLiteral("RepairNoFolder"), QStringLiteral("%0 is not a folder.")},
    {QStringLiteral("RepairWorking"), QStringLiteral("Repairing the disc images in %0")},
    {QStringLiteral("RepairSectors"), QStringLiteral("%0 sectors (%1 bytes)")},
    {QStringLiteral("RepairMissing"), QStringLiteral("missing")},
    {QStringLiteral("RepairDamaged"), QStringLiteral("damaged, %0")},
    {QStringLiteral("RepairWhole"), QStringLiteral("whole")},
    {QStringLiteral("RepairRebuilt"), QStringLiteral("rebuilt, MD5 matches")},
    {QStringLiteral("RepairPartly"), QStringLiteral("rebuilt in part, %0 lost, written as %1")},
    {QStringLiteral("RepairNotRebuilt"), QStringLiteral("not rebuilt. %0")},
    {QStringLiteral("RepairSet"), QStringLiteral("Set %0 (%1): %2 data images, %3 parity images")},
    {QStringLiteral("RepairLosses"), QStringLiteral("Damaged on more than %0 images at the same place (%1 places):")},
    {QStringLiteral("RepairLoss"), QStringLiteral("sectors %0 to %1, %2: %3")},
    {QStringLiteral("RepairMorePlaces"), QStringLiteral("and %0 more places")},
    {QStringLiteral("RepairSetWhole"), QStringLiteral("Whole: every image matches its recorded checksums.")},
    {QStringLiteral("RepairSetNotWhole"), QStringLiteral("Not whole.")},
    {QStringLiteral("RepairNoSet"), QStringLiteral("No parity image was found in %0: nothing to repair.")},
    {QStringLiteral("RepairCancelled"), QStringLiteral("Cancelled. Images rebuilt before stay.")},
    {QStringLiteral("DiscsCount"), QStringLiteral("%0 discs, %1 of them never checked, damaged or not checked for a year. Catalog: %2")},
    {QStringLiteral("WriteParity"), QStringLiteral("Parity discs")},
    {QStringLiteral("WriteParityHint"), QStringLiteral("Any this many lost or damaged discs of the set can be rebuilt (images of all disks only).")},
    {QStringLiteral("WriteParityWriting"), QStringLiteral("Writing %0 parity images")},
    {QStringLiteral("WriteParityNoDisk"), QStringLiteral("No parity images written: disk #%0 was not written and verified.")},
    {QStringLiteral("WriteParityFailed"), QStringLiteral("Parity image %0: %1")},
    {QStringLiteral("WriteSummaryParity"), QStringLiteral("%0 parity images: %1.")},
    {QStringLiteral("RepairDamagedSomewhere"), QStringLiteral("damaged")},
    {QStringLiteral("CatalogChoose"), QStringLiteral("Archive catalog")},
    {QStringLiteral("CatalogFiles"), QStringLiteral("Catalogs")},
    {QStringLiteral("WriteParityNoFit"), QStringLiteral("The parity images would not fit on %0: they need %1 beyond the largest disk, which leaves %2. Write anyway?")},
    {QStringLiteral("FindParts"), QStringLiteral("%0 parts on discs %1")},
    {QStringLiteral("FindJoin"), QStringLiteral("&Join...")},
    {QStringLiteral("JoinTitle"), QStringLiteral("Join split files")},
    {QStringLiteral("JoinWhat"), QStringLiteral("The discs that hold the parts of files split across discs: images, devices (/dev/sr0) or the folders of mounted discs or disks, in any order.")},
    {QStringLiteral("JoinFileWhat"), QStringLiteral("Join %0: add the discs that hold its parts (%1) as images, devices or folders, in any order.")},
    {QStringLiteral("JoinAddImage"), QStringLiteral("Add image or device...")},
    {QStringLiteral("JoinAddFolder"), QStringLiteral("Add folder...")},
    {QStringLiteral("JoinRemove"), QStringLiteral("Remove")},
    {QStringLiteral("JoinTarget"), QStringLiteral("Join into a new file, or into a folder for several files:")},
    {QStringLiteral("JoinTargetFile"), QStringLiteral("File...")},
    {QStringLiteral("JoinTargetFolder"), QStringLiteral("Folder...")},
    {QStringLiteral("JoinStart"), QStringLiteral("Join")},
    {QStringLiteral("JoinWorking"), QStringLiteral("Joining into %0")},
    {QStringLiteral("JoinJoined"), QStringLiteral("%0: %1 parts joined into %2, size and MD5 checked.")},
    {QStringLiteral("JoinJoinedUnchecked"), QStringLiteral("%0: %1 parts joined into %2. No index was beside the discs: whether parts after the last one found are missing cannot be checked, nor the MD5.")},
    {QStringLiteral("JoinMissing"), QStringLiteral("%0 cannot be joined: %1 missing. Add the disc that holds it.")},
    {QStringLiteral("JoinExists"), QStringLiteral("%0 exists already: give another name. It is left as it is.")},
    {QStringLiteral("JoinChanged"), QStringLiteral("%0 on %1 is changed: its bytes are not what its disc records. Nothing was joined.")},
    {QStringLiteral("JoinChangedSize"), QStringLiteral("%0 on %1 is changed: it holds %2 bytes, the index says %3. Nothing was joined.")},
    {QStringLiteral("JoinWrongWhole"), QStringLiteral("%0: the parts joined are not the file that was split (its size or MD5 differs). Nothing was joined.")},
    {QStringLiteral("JoinReadFailed"), QStringLiteral("%0 on %1 cannot be read. %2")},
    {QStringLiteral("JoinWriteFailed"), QStringLiteral("%0 cannot be written. %1")},
    {QStringLiteral("JoinCancelled"), QStringLiteral("%0: cancelled. Nothing was joined.")},
    {QStringLiteral("JoinCannotRead"), QStringLiteral("The discs cannot be read. %0")},
    {QStringLiteral("JoinNoParts"), QStringLiteral("No part of a split file (NAME.001, ...) is on the discs given.")},
    {QStringLiteral("JoinNoPartsOf"), QStringLiteral("No part of %0 is on the discs given.")},
    {QStringLiteral("JoinNeedsFolder"), QStringLiteral("%0 split files are on the discs (%1): join them into a folder.")},
};

} // namespace

// A view of the array above, not a copy; its length comes from the array, so a new row needs no
// count changed. A const at namespace scope is private to its file unless declared extern, and
// Localization.cpp uses this one, so it depends on the declaration in StringTable.h. It is defined
// after the array, which is the order in which the two are initialized. Static objects in other
// files should not look texts up in their constructors, because the order of initialization
// between files is not fixed.
const std::span<const TLngItem> DefaultLngItems{kDefaultLngItems};

// Needs a living TLocalizationScope, otherwise it has no effect. A later call replaces the string
// table with the built-in texts again, discarding those loaded from a file, while the language
// list and the current index stay as they were. A program that offers languages calls LocalInit
// instead, which fills the list too.
void LocalInitBuiltIn()
{
    if (TLocalization *localization = TLocalizationScope::current())
        localization->initBuiltIn();
}

// The result depends on the state. With no localization installed, or a disabled one, it is empty;
// with an unknown key it is the key itself; otherwise it is the filled text. For example,
// "FindCount" with the argument "12" gives "12 files found.", and so does "findcount", but
// "FindCounts" comes back as "FindCounts". With no arguments the placeholder stays visible: "%0
// files found."
QString LocalText(const QString &key, const QStringList &args)
{
    // Asked for on each call and not kept, so when a guard begins or ends, the next lookup already
    // uses the other localization. A text fetched earlier does not change by itself: after a
    // language is loaded, callers that stored one have to fetch it again.
    const TLocalization *localization = TLocalizationScope::current();
    // The enabled state needs no test here, because TLocalization::text makes it and returns an
    // empty text itself.
    return localization ? localization->text(key, args) : QString();
}

// For messages that must say something even before a localization is set up, or in a program that
// never sets one up. With an enabled localization it gives the same result as LocalText; otherwise
// it fills the built-in English text. Messages can be nested, since arguments are inserted as they
// are: "PlanNotAPlan" with the arguments "a.json" and the text of "PlanNoObject" gives "a.json" in
// quotes, followed by "is not a plan: it holds no JSON object".
QString MessageText(const QString &key, const QStringList &args)
{
    const TLocalization *localization = TLocalizationScope::current();
    // Both tests are needed. A localization that is installed but disabled would answer with an
    // empty text, and the message would be lost; testing isEnabled first sends that case to the
    // built-in table below.
    if (localization && localization->isEnabled())
        return localization->text(key, args);
    // Reads the constant table and not the localization's own items, so the text is English here
    // even if a translation was loaded before the localization was disabled. Keys are compared
    // exactly, including case, so callers should spell them as the table does. The arguments go
    // through the same function as in TLocalization::text, which keeps the placeholder rules
    // identical on both paths: "SizeNegative" with "-5" gives "-5 is negative; a size is 1 byte or
    // more".
    for (const TLngItem &item : DefaultLngItems)
        if (item.Key == key)
            return FillTextArguments(item.Text, args);
    // The same answer TLocalization::text gives for an unknown key. The arguments do not appear in
    // it, so a misspelled key shows up as a bare word in the message.
    return key;
}

// Null has two causes: no localization is installed, or the index is outside the list. The list is
// empty until LocalInit has filled it, so after LocalInitBuiltIn alone even index 0 gives null.
// The value -1 does not stand for the current language here, as it does in SaveLanguageFile. The
// pointer leads into the localization's list and must not be kept across ScanLanguageFiles or
// LocalInit, both of which rebuild that list.
const TLanguage *GetLanguage(int index)
{
    const TLocalization *localization = TLocalizationScope::current();
    // The enabled state is not asked for, so the languages can still be read while the
    // localization is switched off.
    return localization ? localization->language(index) : nullptr;
}

// Expects a bare file name with its extension, as the list stores it, not a path. With
// "Polish.ini" at index 2, "polish.INI" gives 2, while "lang/Polish.ini" matches nothing and gives
// 0. Remembering a language by file name is steadier than by index, because the order of the list
// follows the folder listing and can differ after the next scan.
int FindLanguageByFile(const QString &name)
{
    const TLocalization *localization = TLocalizationScope::current();
    // The 0 for a missing localization looks the same as the 0 for the built-in language, so
    // GetLanguage(0) can still be null afterwards and needs its own test.
    return localization ? localization->findLanguageByFile(name) : 0;
}

// Fits the result of SystemLanguageISO directly: an empty code leads to 0, the built-in language,
// without a test by the caller. The whole code is compared, so "pl" finds an entry stating "PL",
// but "pl_PL" does not. When several languages state the same code the lowest index wins: with the
// codes "en", "pl" and "pl", the answer for "pl" is 1. As the languages folder is scanned before
// the shared ones, a file there is preferred to a shared one.
int FindLanguageByISO(const QString &code)
{
    const TLocalization *localization = TLocalizationScope::current();
    // It finds the index and applies nothing; to switch the texts over, the index has to go to
    // LoadLanguageFile.
    return localization ? localization->findLanguageByISO(code) : 0;
}

// Replaces all four hooks together, so a member left empty in the argument removes the hook set
// before. To change one, start from a copy of the present set. The hooks belong to the installed
// localization and not to the program: another one installed by a nested guard has its own. They
// may be set before or after LocalInit, since reset leaves them alone, but the scope must exist
// first, or the call has no effect.
void SetLanguageHooks(const TLanguageHooks &hooks)
{
    // The functions are copied, so the argument may be a temporary. Whatever they capture by
    // reference or pointer has to live as long as the localization can still call them, or until
    // other hooks are set.
    if (TLocalization *localization = TLocalizationScope::current())
        localization->hooks() = hooks;
}

// Gives the language code of the system locale in the form that language files state under ISO, or
// an empty text when there is no usable one. Territory and script are not part of it: a system set
// to German for Austria and one set to German for Germany both give "de". It touches no
// localization and can be called before any is installed, for instance to choose the language to
// load at start-up.
QString SystemLanguageISO()
{
    // Takes the system's locale and not the default QLocale, which a program can set to something
    // else.
    const QLocale::Language language = QLocale::system().language();
    // The C locale, common in bare Unix environments, names no human language, and AnyLanguage
    // names none in particular. Both end as an empty code, which FindLanguageByISO turns into the
    // built-in language.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return {};
    const QString code = QLocale::languageToCode(language);
    // Language codes have two letters, or three for languages without a two-letter one, so "de"
    // and "fil" pass. An empty or longer result is treated like an unknown language instead of
    // being compared with the files.
    if (code.isEmpty() || code.size() > 3)
        return {};
    return code;
}
