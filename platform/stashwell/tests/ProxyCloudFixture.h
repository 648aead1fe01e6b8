#pragma once
// The signed-in cloud of the tomrel tests with the listing cache of its root context; the
// cache's instances go before the cloud does.
#include "platform/stashwell/ProxyMgr.h"
#include "platform/tomrel/tests/CloudFixture.h"

namespace stashwell::testing {

class ProxyCloudFixture : public tomrel::testing::CloudStoreFixture {
protected:
    void TearDown() override {
        ProxyMgr::releaseInstances();
        CloudStoreFixture::TearDown();
    }

    ProxyMgr* proxy() { return ProxyMgr::getInstance(ctx()); }
};

}  // namespace stashwell::testing
