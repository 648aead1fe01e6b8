#pragma once
// The change-journal reader of one NTFS volume: opens the volume, makes sure its change
// journal exists and is active, tells the journal position at which it was opened and
// hands the changes from a given position up to that one to a callback in one batch.
//
// A reader belongs to the thread that made it and takes no lock. Its position never
// moves: records written after it was made are left for the next reader. A reader whose
// volume or journal could not be opened answers every call with -1.
#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <string>

#include "backup/storage/VaultineNodeRecords.h"

class UserContext;

// Receives every change of the range (items; ids of folders created in the range).
// A non-zero result is handed back by readUsnJournal.
using MFTReaderCallback =
    std::function<int(std::list<VaultineTaskBaseNode>& items, std::set<int64_t>& createdFolders)>;

// ERROR_JOURNAL_ENTRY_DELETED: the stored position no longer lies in the journal (or the
// journal was replaced), so the changes since then are lost and a full scan is due.
const int MFT_JOURNAL_LOST = 1181;

class MFTReader {
public:
    virtual ~MFTReader() = default;

    // The journal's next USN when the reader was opened; -1 when not ready.
    virtual int getNextUsn(int64_t& nextUsn) = 0;
    // The changes from lastUsn up to the reader's position, in one callback call (none
    // when there are no changes). 0, -1 when not ready, a Win32 code when the journal
    // cannot be read, or the callback's non-zero result.
    virtual int readUsnJournal(const MFTReaderCallback& callback, const int64_t& lastUsn) = 0;
    // 0 once the volume is open and its journal active; else a Win32 code. Run by the
    // constructor only.
    virtual int init() = 0;

    // The id of the journal the reader opened; -1 when not ready. A position is only
    // valid in the journal it was read from, so it is stored with this id.
    virtual int getJournalId(int64_t& journalId) = 0;
    // As readUsnJournal, after checking that the journal is still the one whose id was
    // stored with lastUsn: MFT_JOURNAL_LOST without reading when it is not.
    virtual int readUsnJournal(const MFTReaderCallback& callback, const int64_t& lastUsn,
                               int64_t storedJournalId) = 0;
};

// Waits the given milliseconds while a journal is being deleted; an interruption point of
// the calling thread.
using MFTReaderWait = std::function<void(int milliseconds)>;

// volume: "C:" or any text whose first character is the drive letter. The caller owns the
// reader. ctx's system configuration decides refused attributes (none without one).
MFTReader* createMFTReader(UserContext* ctx, const std::wstring& volume);
MFTReader* createMFTReader(UserContext* ctx, const std::wstring& volume, MFTReaderWait wait);
