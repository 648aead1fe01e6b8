#pragma once
// The engine against the embedded cloud: a signed-in account (Base is CloudFixture, or
// CloudStoreFixture for a second connection to set rows up) whose configuration keeps the
// node databases in a drive C: folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "backup/storage/tests/DbFolderFixture.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/ConfigureMgr.h"
#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/CloudFixture.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Time.h"

namespace engine_test {

// A fixed drive over a host folder, as a whole-machine backup sees one.
inline void mapHostDrive(wchar_t letter, const std::string& hostRoot) {
    win32::DriveInfo drive;
    drive.letter = letter;
    drive.hostRoot = hostRoot;
    drive.serialNumber = 0x5eed;
    win32::DriveTable::instance().set(drive);
}

// The engine's wait on a compressed clock: engine time moves by the whole step, while the
// uploads and scans on their own threads get a little real time.
inline std::function<void(unsigned)> compressedWait(win32::ManualClock& clock) {
    return [&clock](unsigned ms) {
        clock.advanceMs(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 20u)));
    };
}

template <class Base>
class EngineCloudFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (Base::HasFatalFailure()) return;
        Configure configure = this->ctx()->getConfigureMgr()->getConfigure();
        configure.backupDbFolder = removeSuffix(dbDir_.windows(), L"\\");
        this->ctx()->getConfigureMgr()->setConfigure(configure);
    }

    // The ids of the remote folders named name directly inside parentId (0: the top of the
    // user's files), as the user's file-system manager lists them.
    std::vector<int64_t> childFolders(int64_t parentId, const std::wstring& name) {
        PathRecord path = this->ctx()->getPathMgr()->makePath();
        path.id = parentId;
        std::list<FILE_DIR_INFO> children;
        EXPECT_EQ(0, this->ctx()->getSyncFileSystemMgr()->listRemote(path, children));
        std::vector<int64_t> ids;
        for (const FILE_DIR_INFO& child : children) {
            if (child.name == name && child.type == 0) ids.push_back(child.id);
        }
        return ids;
    }

    // The cloud row of the node named name directly inside parentId, read through store_
    // (so with CloudStoreFixture only); its id is -1 when there is none.
    tomrel::cloud::NodeRow remoteChild(int64_t parentId, const std::wstring& name) {
        tomrel::cloud::NodeRow row;
        row.id = -1;
        tomrel::cloud::NodeTable(this->store_).findChild(this->account().id, parentId, name, row);
        return row;
    }

    dbfolder_test::DriveCFolder dbDir_{"db"};
};

using CloudEngineTest = EngineCloudFixture<tomrel::testing::CloudFixture>;
using CloudStoreEngineTest = EngineCloudFixture<tomrel::testing::CloudStoreFixture>;

}  // namespace engine_test
