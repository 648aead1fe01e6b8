#pragma once
// A host folder and the cloud folder it was backed up into, both read as one map of
// relative paths to content, so that a test compares them byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <sstream>
#include <string>

#include "foundation/PageRecords.h"
#include "foundation/StrUtil.h"
#include "platform/tomrel/cloud/NodeTable.h"
#include "testing/TestEnvironment.h"

namespace engine_test {

// Relative path ("a/b.txt", folders as "a/") -> content; a folder's content is empty.
using Tree = std::map<std::string, std::string>;

// Content that differs per file and in length, some files empty, one spanning many
// buffers.
inline std::string contentOf(const std::string& name, size_t variant) {
    if (variant % 37 == 0) return {};
    std::string text;
    const size_t repeats = variant % 53 == 1 ? 20000 : 1 + variant % 9;
    for (size_t i = 0; i < repeats; ++i)
        text += name + ":" + std::to_string(variant * 31 + i) + "\n";
    return text;
}

inline Tree hostTree(const std::string& root) {
    namespace fs = std::filesystem;
    Tree tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            tree[relative + "/"] = {};
        } else {
            tree[relative] = orvane::testing::readFile(entry.path().string());
        }
    }
    return tree;
}

// What differs, one line per path, for a readable failure.
inline std::string differences(const Tree& expected, const Tree& actual) {
    std::ostringstream out;
    int shown = 0;
    auto show = [&](const std::string& line) {
        if (++shown <= 20) out << line << "\n";
    };
    for (const auto& [path, content] : expected) {
        auto found = actual.find(path);
        if (found == actual.end()) {
            show("missing in cloud: " + path);
        } else if (found->second != content) {
            show("different content: " + path + " (" + std::to_string(found->second.size()) +
                 " bytes, expected " + std::to_string(content.size()) + ")");
        }
    }
    for (const auto& entry : actual) {
        if (!expected.count(entry.first)) show("only in cloud: " + entry.first);
    }
    if (shown > 20) out << (shown - 20) << " more\n";
    return out.str();
}

// Adds what lies below the cloud folder folderId of ownerId, paths after prefix.
inline void addCloudFolder(const std::shared_ptr<tomrel::cloud::CloudStore>& store,
                           int64_t ownerId, int64_t folderId, const std::string& prefix,
                           Tree& tree) {
    tomrel::cloud::NodeTable nodes(store);
    PageParam page;
    page.limit = 1000;
    std::list<tomrel::cloud::NodeRow> children;
    int64_t total = 0;
    ASSERT_EQ(0, nodes.listChildren(ownerId, folderId, page, children, total));
    ASSERT_EQ(static_cast<int64_t>(children.size()), total);
    for (const tomrel::cloud::NodeRow& child : children) {
        const std::string path = prefix + wideToUtf8(child.name);
        if (child.type == 0) {
            tree[path + "/"] = {};
            addCloudFolder(store, ownerId, child.id, path + "/", tree);
        } else {
            tree[path] = child.blobId == -1
                             ? std::string()
                             : orvane::testing::readFile(store->blobPath(child.blobId));
            EXPECT_EQ(static_cast<int64_t>(tree[path].size()), child.size) << path;
        }
    }
}

}  // namespace engine_test
