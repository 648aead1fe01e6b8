#include "platform/tomrel/ConfigureMgr.h"

#include <mutex>

#include "foundation/InIHelper.h"
#include "foundation/PathUtil.h"
#include "platform/tomrel/internal/DataFolder.h"

namespace {

const wchar_t kSection[] = L"CONFIGURE";

class ConfigureMgrImpl : public ConfigureMgr {
public:
    ConfigureMgrImpl() { load(); }

    Configure getConfigure() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return record_;
    }

    void setConfigure(const Configure& configure) override {
        std::lock_guard<std::mutex> lock(mutex_);
        record_ = configure;
    }

    int save() override {
        Configure record = getConfigure();
        std::wstring path = configFilePath();
        if (path.empty()) {
            return -1;
        }
        createDirectories(getParentPath(path));
        CInIHelper ini(path);
        bool ok =
            ini.SetValue(kSection, L"ServerAddress", record.serverAddress) &&
            ini.SetValue(kSection, L"BackupDbFolder", record.backupDbFolder) &&
            ini.SetValue(kSection, L"MailStoreInterval", record.mailStoreInterval) &&
            ini.SetValue(kSection, L"LoadingDelay", record.loadingDelay) &&
            ini.SetValue(kSection, L"Version", record.version) &&
            ini.SetValue(kSection, L"CloudFolder", record.cloudFolder) &&
            ini.SetValue(kSection, L"UploadThreads", record.uploadThreads) &&
            ini.SetValue(kSection, L"DownloadThreads", record.downloadThreads) &&
            ini.SetValue(kSection, L"ChunkSize", record.chunkSize) &&
            ini.SetValue(kSection, L"MaxLoginFailures", record.maxLoginFailures) &&
            ini.SetValue(kSection, L"LockSeconds", record.lockSeconds) &&
            ini.SetValue(kSection, L"BackupDisabledAttributes", record.backupDisabledAttributes);
        return ok ? 0 : -1;
    }

private:
    void load() {
        Configure record;
        std::wstring folder = tomrel::dataFolder();
        if (!folder.empty()) {
            record.backupDbFolder = folder + L"\\Vaultine";
        }
        std::wstring path = configFilePath();
        if (!path.empty() && pathExists(path)) {
            CInIHelper ini(path);
            record.serverAddress = ini.GetValue(kSection, L"ServerAddress", record.serverAddress);
            record.backupDbFolder =
                ini.GetValue(kSection, L"BackupDbFolder", record.backupDbFolder);
            record.mailStoreInterval =
                ini.GetValue(kSection, L"MailStoreInterval", record.mailStoreInterval);
            record.loadingDelay = ini.GetValue(kSection, L"LoadingDelay", record.loadingDelay);
            record.version = ini.GetValue(kSection, L"Version", record.version);
            record.cloudFolder = ini.GetValue(kSection, L"CloudFolder", record.cloudFolder);
            record.uploadThreads = ini.GetValue(kSection, L"UploadThreads", record.uploadThreads);
            record.downloadThreads =
                ini.GetValue(kSection, L"DownloadThreads", record.downloadThreads);
            record.chunkSize = ini.GetValue(kSection, L"ChunkSize", record.chunkSize);
            record.maxLoginFailures =
                ini.GetValue(kSection, L"MaxLoginFailures", record.maxLoginFailures);
            record.lockSeconds = ini.GetValue(kSection, L"LockSeconds", record.lockSeconds);
            int64_t attributes = ini.GetValue<int64_t>(kSection, L"BackupDisabledAttributes",
                                                       record.backupDisabledAttributes);
            record.backupDisabledAttributes = static_cast<uint32_t>(attributes);
        }
        record_ = record;
    }

    std::mutex mutex_;
    Configure record_;
};

}  // namespace

ConfigureMgr* ConfigureMgr::create(UserContext*, const std::wstring&) {
    return new ConfigureMgrImpl();
}

std::wstring ConfigureMgr::configFilePath() {
    std::wstring folder = tomrel::dataFolder();
    return folder.empty() ? folder : folder + L"\\TomrelConfig.ini";
}
