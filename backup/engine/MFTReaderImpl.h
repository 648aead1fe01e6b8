#pragma once
// MFTReader over the NTFS volume calls (see MFTReader.h).
#include "backup/engine/MFTReader.h"
#include "platform/ntfs/WinIoCtl.h"
#include "platform/win32/Types.h"

class MFTReaderImpl : public MFTReader {
public:
    MFTReaderImpl(UserContext* ctx, const std::wstring& volume, MFTReaderWait wait);
    ~MFTReaderImpl() override;
    MFTReaderImpl(const MFTReaderImpl&) = delete;
    MFTReaderImpl& operator=(const MFTReaderImpl&) = delete;

    int getNextUsn(int64_t& nextUsn) override;
    int readUsnJournal(const MFTReaderCallback& callback, const int64_t& lastUsn) override;
    int init() override;
    int getJournalId(int64_t& journalId) override;
    int readUsnJournal(const MFTReaderCallback& callback, const int64_t& lastUsn,
                       int64_t storedJournalId) override;

private:
    int openVolume(wchar_t driveLetter, HANDLE& handle);
    int queryJournal();
    int createChangeJournal();
    int readChangeJournal(const MFTReaderCallback& callback, const int64_t& lastUsn);
    bool isRefusedAttributes(uint32_t attributes);

    UserContext* userContext_;
    bool ready_ = false;
    std::wstring volume_;
    HANDLE volumeHandle_;
    USN_JOURNAL_DATA_V1 journal_;
    MFTReaderWait wait_;
};
