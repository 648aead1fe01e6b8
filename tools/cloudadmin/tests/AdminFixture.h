#pragma once
// A fresh cloud folder for each test and a way to run orvane-cloud-admin on it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/tomrel/UserContextMgr.h"
#include "testing/TestEnvironment.h"
#include "tools/cloudadmin/CloudAdmin.h"

namespace cloudadmin::testing {

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class AdminFixture : public ::testing::Test {
protected:
    void SetUp() override { orvane::testing::setEnv("ORVANE_CLOUD_DIR", dir_.path().c_str()); }
    void TearDown() override {
        UserContextMgr::releaseInstance();
        orvane::testing::setEnv("ORVANE_CLOUD_DIR", nullptr);
    }

    // Runs the tool on the test's cloud folder with `input` as its standard input.
    Outcome admin(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--cloud-dir", dir_.path()});
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        Outcome outcome;
        outcome.code = cloudadmin::run(args, in, out, err);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    orvane::testing::TempDir dir_{"cloud"};
};

}  // namespace cloudadmin::testing
