#include "backup/engine/MFTReaderImpl.h"

#include <boost/chrono.hpp>
#include <boost/thread/thread.hpp>
#include <cinttypes>
#include <cstring>
#include <vector>

#include "backup/engine/UsnRecordParser.h"
#include "backup/storage/VaultineUtility.h"
#include "foundation/LogAssist.h"
#include "foundation/LogTrace.h"
#include "foundation/StrUtil.h"
#include "platform/ntfs/VolumeCalls.h"
#include "platform/tomrel/SysConfigureMgr.h"
#include "platform/tomrel/UserContext.h"
#include "platform/win32/Handles.h"
#include "platform/win32/LastError.h"

namespace {

const char kModule[] = "MFTReader";
const DWORD kJournalDeleteInProgress = 1178;  // ERROR_JOURNAL_DELETE_IN_PROGRESS
const DWORD kJournalNotActive = 1179;         // ERROR_JOURNAL_NOT_ACTIVE
const DWORD kReadBufferBytes = 0x100000;
const DWORD kReasonMask = USN_REASON_DATA_OVERWRITE | USN_REASON_DATA_EXTEND |
                          USN_REASON_DATA_TRUNCATION | USN_REASON_FILE_CREATE |
                          USN_REASON_FILE_DELETE | USN_REASON_EA_CHANGE |
                          USN_REASON_RENAME_NEW_NAME | USN_REASON_BASIC_INFO_CHANGE;
static_assert(kReasonMask == 0xA707, "the changes the scans follow");

void sleepInterruptibly(int milliseconds) {
    boost::this_thread::sleep_for(boost::chrono::milliseconds(milliseconds));
}

void log(const char* function, int level, int code, const char* text) {
    CLogAssist::WriteLog(function, __LINE__, kModule, level, code, "%s", text);
}

}  // namespace

MFTReader* createMFTReader(UserContext* ctx, const std::wstring& volume) {
    return createMFTReader(ctx, volume, nullptr);
}

MFTReader* createMFTReader(UserContext* ctx, const std::wstring& volume, MFTReaderWait wait) {
    return new MFTReaderImpl(ctx, volume,
                             wait ? std::move(wait) : MFTReaderWait(sleepInterruptibly));
}

MFTReaderImpl::MFTReaderImpl(UserContext* ctx, const std::wstring& volume, MFTReaderWait wait)
    : userContext_(ctx),
      volume_(volume),
      volumeHandle_(INVALID_HANDLE_VALUE),
      wait_(std::move(wait)) {
    memset(&journal_, 0, sizeof journal_);
    ready_ = init() == 0;
}

MFTReaderImpl::~MFTReaderImpl() {
    if (volumeHandle_ != nullptr && volumeHandle_ != INVALID_HANDLE_VALUE)
        CloseHandle(volumeHandle_);
}

int MFTReaderImpl::getNextUsn(int64_t& nextUsn) {
    if (!ready_) return -1;
    nextUsn = journal_.NextUsn;
    return 0;
}

int MFTReaderImpl::getJournalId(int64_t& journalId) {
    if (!ready_) return -1;
    journalId = int64_t(journal_.UsnJournalID);
    return 0;
}

int MFTReaderImpl::readUsnJournal(const MFTReaderCallback& callback, const int64_t& lastUsn) {
    const std::string text = formatString("readUsnJournal lastUsn:%" PRId64 ", nextUsn:%" PRId64,
                                          lastUsn, int64_t(journal_.NextUsn));
    TraceObject trace(kModule, text.c_str());
    if (!ready_) return -1;
    return readChangeJournal(callback, lastUsn);
}

int MFTReaderImpl::readUsnJournal(const MFTReaderCallback& callback, const int64_t& lastUsn,
                                  int64_t storedJournalId) {
    if (!ready_) return -1;
    if (storedJournalId != int64_t(journal_.UsnJournalID)) {
        // Changes made while the journal was replaced are in neither journal.
        CLogAssist::WriteLog("MFTReaderImpl::readUsnJournal", __LINE__, kModule, LOG_ERROR,
                             MFT_JOURNAL_LOST, "change journal replaced. stored:%lld, now:%lld",
                             static_cast<long long>(storedJournalId),
                             static_cast<long long>(journal_.UsnJournalID));
        return MFT_JOURNAL_LOST;
    }
    return readUsnJournal(callback, lastUsn);
}

int MFTReaderImpl::openVolume(wchar_t driveLetter, HANDLE& handle) {
    const std::wstring path = Vaultine::formatFixedW(260, L"\\\\.\\%c:", driveLetter);
    HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, 0, nullptr);
    if (opened != handle) {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        handle = opened;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        const int code = int(GetLastError());
        log("MFTReaderImpl::openVolume", LOG_ERROR, code, "open volume failed.");
        return code;
    }
    return 0;
}

int MFTReaderImpl::queryJournal() {
    memset(&journal_, 0, sizeof journal_);
    DWORD returned = 0;
    if (DeviceIoControl(volumeHandle_, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, &journal_,
                        sizeof journal_, &returned, nullptr)) {
        return 0;
    }
    return int(GetLastError());
}

int MFTReaderImpl::init() {
    const char* function = "MFTReaderImpl::init";
    if (volume_.empty()) return int(ERROR_INVALID_PARAMETER);
    int code = openVolume(volume_[0], volumeHandle_);
    if (code != 0) {
        log(function, LOG_ERROR, code, "open volume handle failed.");
        return code;
    }
    NTFS_VOLUME_DATA_BUFFER volumeData;
    DWORD returned = 0;
    if (!DeviceIoControl(volumeHandle_, FSCTL_GET_NTFS_VOLUME_DATA, nullptr, 0, &volumeData,
                         sizeof volumeData, &returned, nullptr)) {
        code = int(GetLastError());
        log(function, LOG_ERROR, code, "read change journal failed.");
        return code;
    }
    int previous = 0;
    while ((code = queryJournal()) != 0) {
        if (previous == int(kJournalNotActive)) {
            log(function, LOG_ERROR, code, "query change journal failed.");
            return code;
        }
        if (code == int(kJournalDeleteInProgress)) {
            log(function, LOG_EVENT, code, "change journal is deleting.");
            wait_(1000);
        } else if (code == int(kJournalNotActive)) {
            log(function, LOG_EVENT, code, "change journal is not active.");
            createChangeJournal();
        } else {
            log(function, LOG_ERROR, code, "query change journal failed.");
            return code;
        }
        previous = code;
    }
    return 0;
}

int MFTReaderImpl::createChangeJournal() {
    CREATE_USN_JOURNAL_DATA create = {0x800000, 0x100000};
    DWORD returned = 0;
    if (!DeviceIoControl(volumeHandle_, FSCTL_CREATE_USN_JOURNAL, &create, sizeof create, nullptr,
                         0, &returned, nullptr)) {
        const int code = int(GetLastError());
        log("MFTReaderImpl::createChangeJournal", LOG_ERROR, code, "create change journal failed");
        return code;
    }
    return 0;
}

bool MFTReaderImpl::isRefusedAttributes(uint32_t attributes) {
    SysConfigureMgr* config =
        userContext_ != nullptr ? userContext_->getSysConfigureMgr() : nullptr;
    return config != nullptr && config->isBackupDisableAttr(attributes);
}

int MFTReaderImpl::readChangeJournal(const MFTReaderCallback& callback, const int64_t& lastUsn) {
    TraceObject trace(kModule, "readChangeJournal");
    const char* function = "MFTReaderImpl::readChangeJournal";
    READ_USN_JOURNAL_DATA_V1 read = {};
    read.StartUsn = lastUsn;
    read.ReasonMask = kReasonMask;
    read.UsnJournalID = journal_.UsnJournalID;
    read.MinMajorVersion = 2;
    read.MaxMajorVersion = journal_.MaxSupportedMajorVersion;

    std::vector<BYTE> buffer(kReadBufferBytes);
    std::list<VaultineTaskBaseNode> items;
    std::set<int64_t> createdFolders;
    const UsnRefusedAttributes refused = [this](uint32_t a) { return isRefusedAttributes(a); };
    while (read.StartUsn < journal_.NextUsn) {
        memset(buffer.data(), 0, buffer.size());
        DWORD returned = 0;
        if (!DeviceIoControl(volumeHandle_, FSCTL_READ_USN_JOURNAL, &read, sizeof read,
                             buffer.data(), DWORD(buffer.size()), &returned, nullptr)) {
            const int code = int(GetLastError());
            log(function, LOG_ERROR, code, "read change journal failed.");
            return code;
        }
        if (returned <= sizeof(USN)) break;
        const UsnParseOutcome outcome =
            parseUsnRecords(buffer.data(), returned, refused, items, createdFolders);
        for (int i = 0; i < outcome.unsupported; ++i) {
            log(function, LOG_ERROR, -1000, "unsupport usn record");
        }
        if (outcome.result != USN_PARSE_OK) {
            // Whatever follows a record that overruns the answer cannot be trusted, and
            // skipping it would lose changes: the caller falls back to a full scan.
            log(function, LOG_ERROR, outcome.result, "read change journal failed.");
            return outcome.result;
        }
        // A journal that does not move on would keep this loop reading the same range.
        if (outcome.nextUsn <= read.StartUsn) break;
        read.StartUsn = outcome.nextUsn;
    }
    if (items.empty()) return 0;
    CLogAssist::WriteLog(function, __LINE__, kModule, LOG_TRACE, 0, "callback size: %d",
                         static_cast<int>(items.size()));
    const int result = callback(items, createdFolders);
    if (result != 0) {
        log(function, LOG_ERROR, result, "read usn journal sync callback failed");
        return result;
    }
    return 0;
}
