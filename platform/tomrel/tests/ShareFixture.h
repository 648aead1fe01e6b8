/*
 * Sets up a signed-in alice with a shareable tree and gives the sharing tests short calls on it.
 * SetUp builds on FileTreeFixture, then adds two accounts, a folder with one child, and a file
 * beside that folder at the root. Tests share nodes as alice, switch user with signInAs and probe
 * access with reads, all through the one client context and the store behind it.
 */
#pragma once
// The cloud of CloudFixture with two more accounts and a few nodes of alice's, for the
// contract tests of sharing: alice owns, bob and carol are the others.
#include <list>
#include <string>
#include <vector>

#include "platform/tomrel/PathMgr.h"
#include "platform/tomrel/ShareResMgr.h"
#include "platform/tomrel/SyncFileSystemMgr.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "platform/tomrel/tests/FileTreeFixture.h"

namespace tomrel::testing {

constexpr char kOtherPassword[] = "another long password";
constexpr wchar_t kOtherPasswordWide[] = L"another long password";

class ShareFixture : public FileTreeFixture {
protected:
    void SetUp() override {
        FileTreeFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_EQ(0, store_->createAccount("bob", "Bob Example", kOtherPassword, bob_));
        ASSERT_EQ(0, store_->createAccount("carol", "Carol Example", kOtherPassword, carol_));
        folderId_ = folder(0, L"Projects");
        childId_ = file(folderId_, L"plan.txt");
        fileId_ = file(0, L"notes.txt");
    }

    ShareResMgr* share() { return ctx()->getShareResMgr(); }
    void signInAs(const char* login) {
        ASSERT_EQ(0, ctx()->getUserInfoMgr()->logout());
        // Widens char by char, which is right for plain ASCII logins such as these.
        std::wstring name(login, login + std::char_traits<char>::length(login));
        const wchar_t* password = name == kUserLoginWide ? kUserPasswordWide : kOtherPasswordWide;
        ASSERT_EQ(0, ctx()->getUserInfoMgr()->login(name, password));
    }

    // An id of 0 is for callers that name the member by login: they set entry.name afterwards.
    static ShareNodeEx member(int64_t id, const std::string& role,
                              const std::string& type = "user") {
        ShareNodeEx entry;
        entry.id = id;
        entry.type = type;
        entry.role = role;
        return entry;
    }

    int shareWith(int64_t nodeId, std::vector<ShareNodeEx> members,
                  const std::string& message = std::string()) {
        return share()->setShareRole(nodeId, members, 0, L"", message);
    }

    // 0 when the signed-in user may read the node.
    int reads(int64_t nodeId) {
        FILE_DIR_INFO info;
        return fs()->getNodeInfo(pathOf(nodeId), info, 3);
    }

    cloud::AccountRecord bob_;
    cloud::AccountRecord carol_;
    // The ids stay -1 until SetUp has made the nodes; 0 would not do as a marker, since it is the
    // root.
    int64_t folderId_ = -1;
    int64_t childId_ = -1;
    int64_t fileId_ = -1;
};

}  // namespace tomrel::testing
